// Compiles the asset contracts with solc-js, caching the artifacts by the
// hash of the sources and the compiler version.
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const solc = require('solc');

const root = path.join(__dirname, '..');
const contractsDir = path.join(root, 'contracts');
const cacheDir = path.join(root, '.cache');
const CONTRACTS = ['KeltoAvatars', 'KeltoItems'];

function findImport(importPath) {
  const candidates = [path.join(contractsDir, importPath), path.join(root, 'node_modules', importPath)];
  for (const file of candidates) {
    const resolved = path.resolve(file);
    // Imports stay inside our contracts and the installed packages.
    if (!resolved.startsWith(contractsDir + path.sep) && !resolved.startsWith(path.join(root, 'node_modules') + path.sep)) continue;
    if (fs.existsSync(resolved)) return { contents: fs.readFileSync(resolved, 'utf8') };
  }
  return { error: 'not found: ' + importPath };
}

function compileContracts() {
  const sources = {};
  for (const f of fs.readdirSync(contractsDir).filter((f) => f.endsWith('.sol')).sort()) {
    sources[f] = { content: fs.readFileSync(path.join(contractsDir, f), 'utf8') };
  }
  const hash = crypto.createHash('sha256');
  hash.update(solc.version());
  for (const [name, s] of Object.entries(sources)) hash.update(name).update(s.content);
  const key = hash.digest('hex').slice(0, 16);
  const cacheFile = path.join(cacheDir, `artifacts-${key}.json`);
  if (fs.existsSync(cacheFile)) return JSON.parse(fs.readFileSync(cacheFile, 'utf8'));

  const input = {
    language: 'Solidity',
    sources,
    settings: {
      optimizer: { enabled: true, runs: 200 },
      outputSelection: { '*': { '*': ['abi', 'evm.bytecode.object'] } },
    },
  };
  const output = JSON.parse(solc.compile(JSON.stringify(input), { import: findImport }));
  const errors = (output.errors || []).filter((e) => e.severity === 'error');
  if (errors.length) throw new Error('solc: ' + errors.map((e) => e.formattedMessage).join('\n'));
  const artifacts = {};
  for (const name of CONTRACTS) {
    const c = output.contracts[`${name}.sol`][name];
    artifacts[name] = { abi: c.abi, bytecode: '0x' + c.evm.bytecode.object };
  }
  fs.mkdirSync(cacheDir, { recursive: true });
  const tmp = cacheFile + '.' + process.pid + '.tmp';
  fs.writeFileSync(tmp, JSON.stringify(artifacts));
  fs.renameSync(tmp, cacheFile);
  return artifacts;
}

module.exports = { compileContracts };
