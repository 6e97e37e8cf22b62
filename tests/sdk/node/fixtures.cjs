// Signs the id tokens and derives the player addresses the SDK tests check
// against, with jose and ethers from devstack/node_modules. Prints one JSON
// object on stdout.
//   node fixtures.cjs DEVSTACK_DIR ISSUER
'use strict';
const path = require('path');
const crypto = require('crypto');

const devstack = process.argv[2];
const issuer = process.argv[3];
const need = (name) => require(path.join(devstack, 'node_modules', name));
const jose = need('jose');
const { ethers } = need('ethers');

const b64url = (buf) => Buffer.from(buf).toString('base64url');

async function main() {
  const now = Math.floor(Date.now() / 1000);
  const es = await jose.generateKeyPair('ES256', { extractable: true });
  const rs = await jose.generateKeyPair('RS256', { extractable: true, modulusLength: 2048 });
  const stray = await jose.generateKeyPair('ES256', { extractable: true });
  const esJwk = { ...(await jose.exportJWK(es.publicKey)), kid: 'es-1', alg: 'ES256', use: 'sig' };
  const rsJwk = { ...(await jose.exportJWK(rs.publicKey)), kid: 'rs-1', alg: 'RS256', use: 'sig' };

  const wallet = ethers.Wallet.createRandom();
  const userKey = wallet.signingKey.compressedPublicKey.slice(2);
  const claims = (extra = {}) => ({
    iat: now,
    aud: 'tarnfell',
    nonce: 'n-1',
    iss: issuer,
    wallets: [{ public_key: userKey, type: 'web3auth_app_key', curve: 'secp256k1' }],
    email: 'ada@example.test',
    name: 'Ada',
    profileImage: 'https://example.test/ada.png',
    exp: now + 3600,
    ...extra,
  });
  const sign = (payload, key, header, options) =>
    new jose.SignJWT(payload).setProtectedHeader(header).sign(key, options);

  const tokens = {};
  tokens.es256 = await sign(claims(), es.privateKey, { alg: 'ES256', kid: 'es-1', typ: 'JWT' });
  tokens.rs256 = await sign(claims(), rs.privateKey, { alg: 'RS256', kid: 'rs-1', typ: 'JWT' });
  tokens.twoWallets = await sign(
    claims({ wallets: [{ public_key: userKey }, { public_key: '02' + '11'.repeat(32) }] }),
    es.privateKey, { alg: 'ES256', kid: 'es-1' });
  tokens.mixedCase = await sign(
    { ISS: 'ignored', iss: issuer, exp: now + 3600, Wallets: [{ Public_Key: userKey }], EMAIL: 'ada@example.test',
      Name: 'Ada', profileimage: 'https://example.test/ada.png' },
    es.privateKey, { alg: 'ES256', kid: 'es-1' });
  tokens.expiredInLeeway = await sign(claims({ exp: now - 30 }), es.privateKey, { alg: 'ES256', kid: 'es-1' });
  tokens.noWallet = await sign(claims({ wallets: [] }), es.privateKey, { alg: 'ES256', kid: 'es-1' });
  tokens.noKid = await sign(claims(), es.privateKey, { alg: 'ES256' });
  // One "jti" signed twice: two texts, one token as far as replay goes.
  tokens.jtiFirst = await sign(claims({ jti: 'j-1' }), es.privateKey, { alg: 'ES256', kid: 'es-1' });
  tokens.jtiAgain = await sign(claims({ jti: 'j-1' }), es.privateKey, { alg: 'ES256', kid: 'es-1' });
  tokens.audiences = await sign(claims({ aud: ['other-game', 'tarnfell'] }), es.privateKey, { alg: 'ES256', kid: 'es-1' });

  // RFC 8725 attacks: each must give no user.
  const attacks = {};
  const [h, p] = tokens.es256.split('.');
  attacks.algNone = `${b64url(JSON.stringify({ alg: 'none', typ: 'JWT' }))}.${p}.`;
  attacks.algNoneKeepSignature = `${b64url(JSON.stringify({ alg: 'none', kid: 'es-1' }))}.${p}.${tokens.es256.split('.')[2]}`;
  const rsPem = await jose.exportSPKI(rs.publicKey);
  attacks.hmacWithPublicKeyPem = await sign(claims(), new TextEncoder().encode(rsPem), { alg: 'HS256', kid: 'rs-1' });
  attacks.hmacWithPublicJwk = await sign(claims(), new TextEncoder().encode(JSON.stringify(esJwk)), { alg: 'HS256', kid: 'es-1' });
  attacks.wrongIssuer = await sign(claims({ iss: issuer + '/evil' }), es.privateKey, { alg: 'ES256', kid: 'es-1' });
  const { exp: _unused, ...noExp } = claims();
  attacks.noExp = await sign(noExp, es.privateKey, { alg: 'ES256', kid: 'es-1' });
  attacks.expired = await sign(claims({ exp: now - 3600 }), es.privateKey, { alg: 'ES256', kid: 'es-1' });
  attacks.notYetValid = await sign(claims({ nbf: now + 3600 }), es.privateKey, { alg: 'ES256', kid: 'es-1' });
  const tampered = b64url(JSON.stringify({ ...claims(), name: 'Mallory' }));
  attacks.tamperedPayload = `${h}.${tampered}.${tokens.es256.split('.')[2]}`;
  attacks.unknownKey = await sign(claims(), stray.privateKey, { alg: 'ES256', kid: 'stray-1' });
  attacks.strayKeyKnownKid = await sign(claims(), stray.privateKey, { alg: 'ES256', kid: 'es-1' });
  attacks.wrongAlgForKey = await sign(claims(), rs.privateKey, { alg: 'RS256', kid: 'es-1' });
  attacks.es384 = `${b64url(JSON.stringify({ alg: 'ES384', kid: 'es-1' }))}.${p}.${tokens.es256.split('.')[2]}`;
  attacks.twoParts = `${h}.${p}`;
  attacks.critical = await sign(claims(), es.privateKey, { alg: 'ES256', kid: 'es-1', crit: ['x-custom'], 'x-custom': 1 },
    { crit: { 'x-custom': true } });

  // Player addresses of random keys, in both SEC forms.
  const addresses = [];
  for (let i = 0; i < 24; i++) {
    const key = new ethers.SigningKey(ethers.hexlify(crypto.randomBytes(32)));
    addresses.push({
      compressed: key.compressedPublicKey.slice(2),
      uncompressed: key.publicKey.slice(2),
      address: ethers.computeAddress(key.publicKey),
    });
  }

  process.stdout.write(JSON.stringify({
    jwks: { keys: [esJwk, rsJwk] },
    user: { publicKey: userKey, address: wallet.address, name: 'Ada', email: 'ada@example.test',
            profileImageUrl: 'https://example.test/ada.png' },
    tokens, attacks, addresses,
  }));
}

main().catch((e) => { console.error(e); process.exit(1); });
