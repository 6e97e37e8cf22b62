// Builds DNA texts that decode, through a DNA filter file, to the attribute
// values asked for. The bit layout follows the filter: rule bits start at
// gene * 32 + start, most significant bit first, four bits per hex digit.
// Rules not asked for get a valid value drawn from a seeded generator.

function lowerKeys(o) {
  if (Array.isArray(o)) return o.map(lowerKeys);
  if (o && typeof o === 'object') {
    const r = {};
    for (const [k, v] of Object.entries(o)) r[k.toLowerCase()] = lowerKeys(v);
    return r;
  }
  return o;
}

function loadFilter(text, origin) {
  const rules = lowerKeys(JSON.parse(text));
  if (!Array.isArray(rules)) throw new Error(`${origin}: a filter is a JSON array of rules`);
  return rules.map((r, i) => {
    for (const k of ['id', 'type', 'gene', 'start', 'length']) {
      if (r[k] === undefined) throw new Error(`${origin}: rule ${i} has no "${k}"`);
    }
    return { ...r, type: String(r.type).toLowerCase(), values: r.values || [] };
  });
}

function mulberry32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function pairNumber(pair, rule) {
  const v = pair.value;
  if (rule.type === 'map') {
    const n = typeof v === 'string' ? Number(v) : v;
    if (!Number.isInteger(n) || n < 0) throw new Error(`rule ${rule.id}: map value ${JSON.stringify(v)} is not a non-negative integer`);
    return n;
  }
  if (!Array.isArray(v) || v.length < 2) throw new Error(`rule ${rule.id}: range value ${JSON.stringify(v)} is not [least, greatest]`);
  return Math.max(0, v[0]);
}

// The number V that makes `rule` produce `wanted`.
function numberFor(rule, wanted, random) {
  const max = rule.length >= 32 ? 0xffffffff : 2 ** rule.length - 1;
  switch (rule.type) {
    case 'bool':
      if (wanted === undefined) wanted = random() < 0.5;
      if (typeof wanted !== 'boolean') throw new Error(`rule ${rule.id}: wants true or false`);
      return wanted ? 1 : 0;
    case 'int': {
      if (wanted === undefined) wanted = Math.floor(random() * Math.min(max + 1, 100));
      if (!Number.isInteger(wanted) || wanted < 0 || wanted > max) throw new Error(`rule ${rule.id}: ${wanted} does not fit ${rule.length} bits`);
      return wanted;
    }
    case 'map':
    case 'range': {
      if (!rule.values.length) throw new Error(`rule ${rule.id}: no values`);
      let pair;
      if (wanted === undefined) pair = rule.values[Math.floor(random() * rule.values.length)];
      else if (typeof wanted === 'string' && wanted.startsWith('@')) pair = rule.values[Number(wanted.slice(1)) % rule.values.length];
      else {
        // The decoder takes the first matching pair, so the key must be the
        // first pair that its number selects.
        pair = rule.values.find((p) => String(p.key).toLowerCase() === String(wanted).toLowerCase());
        if (!pair) throw new Error(`rule ${rule.id}: no key ${JSON.stringify(wanted)} (has ${rule.values.map((p) => p.key).join(', ')})`);
      }
      const n = pairNumber(pair, rule);
      if (n > max) throw new Error(`rule ${rule.id}: value ${n} does not fit ${rule.length} bits`);
      return { n, key: pair.key };
    }
    case 'color': {
      let hex = wanted;
      if (hex === undefined) hex = '#' + Math.floor(random() * 0x1000000).toString(16).padStart(6, '0');
      const m = /^#([0-9a-fA-F]{6})$/.exec(hex);
      if (!m) throw new Error(`rule ${rule.id}: colour ${JSON.stringify(hex)} is not #rrggbb`);
      if (rule.length < 24) throw new Error(`rule ${rule.id}: a colour needs 24 bits`);
      // The colour's 24 bits come first; the rest of the rule stays zero.
      return parseInt(m[1], 16) * 2 ** (rule.length - 24);
    }
    default:
      return undefined;
  }
}

// The key that a Map/Range rule with number n gives, as the decoder reads it.
function decodedKey(rule, n) {
  for (const p of rule.values) {
    if (rule.type === 'map' && Number(p.value) === n) return p.key;
    if (rule.type === 'range' && Array.isArray(p.value) && p.value[0] <= n && n <= p.value[1]) return p.key;
  }
  return undefined;
}

// Returns { dna, values }: the hex text and the attribute values it decodes to.
function encodeDna(rules, wanted, seed) {
  const random = mulberry32(seed);
  for (const id of Object.keys(wanted)) {
    if (!rules.some((r) => r.id === id)) throw new Error(`no filter rule for "${id}"`);
  }
  let bitsNeeded = 0;
  for (const r of rules) bitsNeeded = Math.max(bitsNeeded, r.gene * 32 + r.start + r.length);
  const bits = new Array(Math.ceil(bitsNeeded / 32) * 32).fill(0);
  const values = {};
  for (const rule of rules) {
    let v = numberFor(rule, wanted[rule.id], random);
    if (v === undefined) continue;
    let n = v;
    if (typeof v === 'object') {
      n = v.n;
      const got = decodedKey(rule, n);
      if (wanted[rule.id] !== undefined && !String(wanted[rule.id]).startsWith('@') && String(got).toLowerCase() !== String(wanted[rule.id]).toLowerCase())
        throw new Error(`rule ${rule.id}: key ${wanted[rule.id]} is shadowed by an earlier pair (${got})`);
      values[rule.id] = got;
    } else if (rule.type === 'bool') values[rule.id] = n === 1;
    else if (rule.type === 'color') values[rule.id] = '#' + Math.floor(n / 2 ** (rule.length - 24)).toString(16).padStart(6, '0');
    else values[rule.id] = n;
    const first = rule.gene * 32 + rule.start;
    for (let i = 0; i < rule.length; i++) {
      bits[first + i] = Math.floor(n / 2 ** (rule.length - 1 - i)) % 2;
    }
  }
  let dna = '';
  for (let i = 0; i < bits.length; i += 4) dna += ((bits[i] << 3) | (bits[i + 1] << 2) | (bits[i + 2] << 1) | bits[i + 3]).toString(16);
  return { dna, values };
}

module.exports = { loadFilter, encodeDna };
