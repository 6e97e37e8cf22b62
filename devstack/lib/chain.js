// The Ethereum node (ganache, in-process) with the two asset contracts
// deployed from the node's first account and the sample tokens minted.
// With the deterministic wallet the first two deployments land at fixed
// addresses, which the SDK's defaults name.
//
// Ganache answers every browser origin, so it listens on a port of its own
// and the node's port is a proxy in front that applies the stack's origin
// policy like every other service.
const http = require('http');
const net = require('net');
const ganache = require('ganache');
const { ethers } = require('ethers');
const { compileContracts } = require('./compile');
const { listen, send, close } = require('./http_util');

function freePort(host) {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, host, () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

async function listenGanache(server, host) {
  for (let attempt = 1; ; ++attempt) {
    const port = await freePort(host);
    try {
      await new Promise((resolve, reject) => server.listen(port, host, (err) => (err ? reject(err) : resolve())));
      return port;
    } catch (e) {
      if (attempt >= 5) throw e;
    }
  }
}

function proxyTo(host, port) {
  // A fresh connection per call: ganache may close an idle kept-alive
  // socket just as the next call is written to it, and a JSON-RPC call
  // (a transaction) must not be sent twice to make up for it.
  const agent = new http.Agent({ keepAlive: false, maxSockets: Infinity });
  const hop = new Set(['connection', 'keep-alive', 'transfer-encoding']);
  const handler = (req, res) => {
    const headers = {};
    for (const [k, v] of Object.entries(req.headers)) if (!hop.has(k) && k !== 'origin') headers[k] = v;
    const up = http.request({ host, port, method: req.method, path: req.url, headers, agent }, (answer) => {
      const out = {};
      for (const [k, v] of Object.entries(answer.headers)) {
        if (!k.startsWith('access-control-') && !hop.has(k)) out[k] = v;
      }
      res.writeHead(answer.statusCode, out);
      answer.pipe(res);
    });
    up.on('error', (e) => {
      if (!res.headersSent) send(res, 502, { error: `node: ${e.message}` });
      else res.destroy();
    });
    req.pipe(up);
  };
  return { handler, agent };
}

async function startChain({ host, port, chainId, policy }) {
  const server = ganache.server({
    chain: { chainId, networkId: chainId },
    wallet: { deterministic: true },
    logging: { quiet: true },
    miner: { instamine: 'eager' },
  });
  const inner = await listenGanache(server, host);
  const proxy = proxyTo(host, inner);
  let front;
  try {
    front = await listen('node', host, port, proxy.handler, policy);
  } catch (e) {
    await server.close();
    throw e;
  }
  const provider = new ethers.BrowserProvider(server.provider, { chainId, name: 'devstack' });
  const deployer = await provider.getSigner(0);
  const artifacts = compileContracts();
  const contracts = {};
  for (const name of ['KeltoAvatars', 'KeltoItems']) {
    const factory = new ethers.ContractFactory(artifacts[name].abi, artifacts[name].bytecode, deployer);
    const c = await factory.deploy(await deployer.getAddress());
    await c.waitForDeployment();
    contracts[name] = c;
  }
  return {
    server,
    provider,
    deployer,
    artifacts,
    avatars: contracts.KeltoAvatars,
    items: contracts.KeltoItems,
    async close() {
      await close(front);
      proxy.agent.destroy();
      await server.close();
    },
  };
}

// Mints one token per DNA to `owner`, in order; returns the token ids.
async function mintAll(contract, owner, dnas) {
  const ids = [];
  for (const dna of dnas) {
    const tx = await contract.safeMint(owner, dna);
    const receipt = await tx.wait();
    const log = receipt.logs.map((l) => contract.interface.parseLog(l)).find((l) => l && l.name === 'Transfer');
    ids.push(log.args.tokenId.toString());
  }
  return ids;
}

module.exports = { startChain, mintAll };
