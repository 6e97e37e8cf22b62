// Mints the sample inventory: each player's avatars and items, their DNAs
// built from the default filters so that they decode to the listed values.
const fs = require('fs');
const path = require('path');
const { ethers } = require('ethers');
const { loadFilter, encodeDna } = require('./dna');
const { mintAll } = require('./chain');

function readFilter(root, relative) {
  const file = path.resolve(root, relative);
  if (!fs.existsSync(file)) throw new Error(`filter file missing: ${file}`);
  return loadFilter(fs.readFileSync(file, 'utf8'), file);
}

async function mintInventory(chain, defaults, root) {
  const filters = { avatar: readFilter(root, defaults.filters.avatar), item: readFilter(root, defaults.filters.item) };
  let seed = 1;
  const players = [];
  for (const p of defaults.players) {
    const address = ethers.computeAddress('0x' + p.publicKey);
    const out = { id: p.id, name: p.name, email: p.email, publicKey: p.publicKey, address, avatars: [], items: [] };
    for (const kind of ['avatar', 'item']) {
      let wanted = p[kind + 's'] || [];
      if (!Array.isArray(wanted)) wanted = Array.from({ length: wanted.count }, () => ({}));
      const decoded = wanted.map((w, i) => {
        try {
          return encodeDna(filters[kind], w, seed++);
        } catch (e) {
          throw new Error(`player ${p.id}, ${kind} ${i}: ${e.message}`);
        }
      });
      const ids = await mintAll(kind === 'avatar' ? chain.avatars : chain.items, address, decoded.map((d) => d.dna));
      out[kind + 's'] = decoded.map((d, i) => ({ tokenId: ids[i], dna: d.dna, values: d.values }));
    }
    players.push(out);
  }
  return players;
}

module.exports = { mintInventory };
