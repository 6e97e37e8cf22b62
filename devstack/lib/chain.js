// The Ethereum node (ganache, in-process) with the two asset contracts
// deployed from the node's first account and the sample tokens minted.
// With the deterministic wallet the first two deployments land at fixed
// addresses, which the SDK's defaults name.
const ganache = require('ganache');
const { ethers } = require('ethers');
const { compileContracts } = require('./compile');

async function startChain({ host, port, chainId }) {
  const server = ganache.server({
    chain: { chainId, networkId: chainId },
    wallet: { deterministic: true },
    logging: { quiet: true },
    miner: { instamine: 'eager' },
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, (err) => (err ? reject(err) : resolve()));
  });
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
