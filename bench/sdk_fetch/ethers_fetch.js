// The reference for bench_sdk_fetch: ethers reading a player's items with
// the same sequential calls as the SDK (balanceOf, then tokenOfOwnerByIndex
// and tokenURI per token), from the player's address, at "latest".
//   node ethers_fetch.js NODE_URL CONTRACT PLAYER
// After one warm-up fetch it prints "ready <calls>"; then each line on stdin
// runs one fetch and prints its duration in milliseconds.
const path = require('path');
const { ethers } = require(path.join(__dirname, '../../devstack/node_modules/ethers'));

const readline = require('readline');
const [url, contractAddress, player] = process.argv.slice(2);
const abi = [
  'function balanceOf(address owner) view returns (uint256)',
  'function tokenOfOwnerByIndex(address owner, uint256 index) view returns (uint256)',
  'function tokenURI(uint256 tokenId) view returns (string)',
];

async function main() {
  // No batching (calls are sequential anyway) and no network probing per call.
  const provider = new ethers.JsonRpcProvider(url, 80001, { staticNetwork: true, batchMaxCount: 1 });
  const contract = new ethers.Contract(contractAddress, abi, provider);
  const overrides = { from: player };
  async function fetchAll() {
    let calls = 1;
    const n = await contract.balanceOf(player, overrides);
    const uris = [];
    for (let i = 0n; i < n; i++) {
      const id = await contract.tokenOfOwnerByIndex(player, i, overrides);
      uris.push(await contract.tokenURI(id, overrides));
      calls += 2;
    }
    return calls;
  }
  const calls = await fetchAll();  // warm the connection
  process.stdout.write(`ready ${calls}\n`);
  const lines = readline.createInterface({ input: process.stdin });
  for await (const _ of lines) {
    const t = process.hrtime.bigint();
    await fetchAll();
    process.stdout.write(`${Number(process.hrtime.bigint() - t) / 1e6}\n`);
  }
  provider.destroy();
}

main().catch((e) => {
  console.error(String(e.stack || e));
  process.exit(1);
});
