// Reference encodings from ethers for the ABI cross-check. Reads a JSON list
// of cases on stdin: {"types": [...], "values": [...]} with uint256 as decimal
// text and bytes/bytes4 as hex; also {"signature": "..."} for a Keccak-256
// selector and {"address": "0x..."} for an EIP-55 checksum. Prints one JSON
// list of answers, in the same order.
const path = require('path');
const { AbiCoder, id, getAddress } = require(path.join(__dirname, '../../../devstack/node_modules/ethers'));

const coder = AbiCoder.defaultAbiCoder();
let input = '';
process.stdin.on('data', (d) => (input += d));
process.stdin.on('end', () => {
  const cases = JSON.parse(input);
  const out = cases.map((c) => {
    try {
      if (c.signature !== undefined) return { hex: id(c.signature) };
      if (c.address !== undefined) return { address: getAddress(c.address) };
      const values = c.values.map((v, i) => (c.types[i] === 'uint256' ? BigInt(v) : v));
      const encoded = coder.encode(c.types, values);
      const decoded = coder.decode(c.types, encoded).map((v, i) => {
        if (c.types[i] === 'uint256') return v.toString();
        return v;
      });
      return { hex: encoded, decoded };
    } catch (e) {
      return { error: String(e.message || e) };
    }
  });
  process.stdout.write(JSON.stringify(out));
});
