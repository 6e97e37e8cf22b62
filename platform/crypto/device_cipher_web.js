// The device cipher's key and sealed texts in the page. The key is an
// AES-GCM key made non-extractable, kept in IndexedDB as a CryptoKey: the
// page can use it and nothing can read it out. A text is sealed under its
// name as associated data, as on the desktop, and kept in IndexedDB beside
// the key; the program keeps only its ticket, "kelto-sealed:w1:" and the
// Base64url IV, so a ticket copied under another name, a changed record or
// one sealed under another key opens as nothing.
//
// WebCrypto answers only later while the program asks at once, so every
// record is opened before the program starts (a run dependency), and a seal
// is written in the background in the order of the calls.
//
// Loaded by the page's link (--js-library) and, as it is, by the browser
// tests, which give mergeInto and LibraryManager themselves.
mergeInto(LibraryManager.library, {
  $TarnfellSealed: {
    database: "tarnfell-sealed",
    prefix: "kelto-sealed:w1:",
    opened: null,  // keyFile + "\n" + name -> { iv, plain }
    keys: null,    // keyFile -> Promise of its CryptoKey
    writes: null,  // the seals being kept, in order

    init: function () {
      TarnfellSealed.opened = new Map();
      TarnfellSealed.keys = new Map();
      TarnfellSealed.writes = Promise.resolve();
    },

    available: function () {
      return typeof indexedDB !== "undefined" && typeof crypto !== "undefined" && !!crypto.subtle;
    },
    id: function (keyFile, name) { return keyFile + "\n" + name; },
    base64url: function (bytes) {
      let s = "";
      for (const b of bytes) s += String.fromCharCode(b);
      return btoa(s).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
    },
    request: function (r) {
      return new Promise((resolve, reject) => {
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
      });
    },
    db: function () {
      if (!TarnfellSealed.dbPromise) {
        TarnfellSealed.dbPromise = new Promise((resolve, reject) => {
          const r = indexedDB.open(TarnfellSealed.database, 1);
          r.onupgradeneeded = () => {
            r.result.createObjectStore("keys");
            r.result.createObjectStore("sealed");
          };
          r.onsuccess = () => resolve(r.result);
          r.onerror = () => reject(r.error);
          r.onblocked = () => reject(new Error("the sealed store is held open by an older page"));
        });
      }
      return TarnfellSealed.dbPromise;
    },
    transaction: async function (store, mode, work) {
      const db = await TarnfellSealed.db();
      const t = db.transaction(store, mode);
      const done = new Promise((resolve, reject) => {
        t.oncomplete = resolve;
        t.onerror = () => reject(t.error);
        t.onabort = () => reject(t.error || new Error("aborted"));
      });
      const result = await work(t.objectStore(store));
      await done;
      return result;
    },
    keyFor: function (keyFile) {
      let key = TarnfellSealed.keys.get(keyFile);
      if (!key) {
        key = (async () => {
          const made = await crypto.subtle.generateKey({ name: "AES-GCM", length: 256 }, false, ["encrypt", "decrypt"]);
          await TarnfellSealed.transaction("keys", "readwrite", (s) => TarnfellSealed.request(s.put(made, keyFile)));
          return made;
        })();
        // A key that could not be kept is made again at the next seal.
        key.catch(() => TarnfellSealed.keys.delete(keyFile));
        TarnfellSealed.keys.set(keyFile, key);
      }
      return key;
    },

    // Opens every record it can; the rest stay unopened (and never open).
    preload: async function () {
      if (!TarnfellSealed.available()) return;
      const read = async (store) => TarnfellSealed.transaction(store, "readonly", async (s) => {
        const both = await Promise.all([TarnfellSealed.request(s.getAllKeys()), TarnfellSealed.request(s.getAll())]);
        return both[0].map((id, i) => [id, both[1][i]]);
      });
      // (No destructuring in for-of: this Emscripten's optimiser drops it.)
      for (const entry of await read("keys"))
        if (entry[1] instanceof CryptoKey) TarnfellSealed.keys.set(entry[0], Promise.resolve(entry[1]));
      for (const entry of await read("sealed")) {
        const id = entry[0], record = entry[1];
        try {
          const key = await TarnfellSealed.keys.get(record.keyFile);
          if (!key || TarnfellSealed.id(record.keyFile, record.name) !== id) continue;
          const plain = await crypto.subtle.decrypt(
            { name: "AES-GCM", iv: record.iv, additionalData: new TextEncoder().encode(record.name) }, key, record.data);
          TarnfellSealed.opened.set(id, { iv: TarnfellSealed.base64url(record.iv), plain: new Uint8Array(plain) });
        } catch (e) {
          // Changed, or sealed under another key or name: it stays shut.
        }
      }
    },

    // The ticket of `plain` (bytes) sealed for `name`, or null when this
    // page cannot seal.
    seal: function (keyFile, name, plain) {
      if (!TarnfellSealed.available()) return null;
      const iv = crypto.getRandomValues(new Uint8Array(12));
      const id = TarnfellSealed.id(keyFile, name);
      const ticket = TarnfellSealed.base64url(iv);
      TarnfellSealed.opened.set(id, { iv: ticket, plain: plain.slice() });
      TarnfellSealed.writes = TarnfellSealed.writes.then(async () => {
        const key = await TarnfellSealed.keyFor(keyFile);
        const data = await crypto.subtle.encrypt(
          { name: "AES-GCM", iv, additionalData: new TextEncoder().encode(name) }, key, plain);
        await TarnfellSealed.transaction("sealed", "readwrite",
          (s) => TarnfellSealed.request(s.put({ keyFile, name, iv, data }, id)));
      }).catch((e) => console.error("sealed store: cannot keep the sealed text of " + name + ": " + e));
      return TarnfellSealed.prefix + ticket;
    },
    // The plain bytes of the ticket for `name`, or null.
    open: function (keyFile, name, ticket) {
      if (typeof ticket !== "string" || !ticket.startsWith(TarnfellSealed.prefix)) return null;
      const opened = TarnfellSealed.opened.get(TarnfellSealed.id(keyFile, name));
      if (!opened || opened.iv !== ticket.slice(TarnfellSealed.prefix.length)) return null;
      return opened.plain.slice();
    },
    // Resolves once every seal so far is kept.
    flush: function () { return TarnfellSealed.writes; },
  },

  $TarnfellSealed__postset: "TarnfellSealed.init(); addOnPreRun(function () {" +
    " addRunDependency('sealed');" +
    " TarnfellSealed.preload().catch(function (e) { err('sealed store: ' + e); })" +
    ".then(function () { removeRunDependency('sealed'); }); });",

  $TarnfellSealedText: function (bytes) {
    const p = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, p);
    HEAPU8[p + bytes.length] = 0;
    return p;
  },

  tarnfell_sealed_seal__deps: ["$TarnfellSealed", "$TarnfellSealedText", "malloc"],
  tarnfell_sealed_seal: function (keyFile, boundTo, plain, size) {
    const ticket = TarnfellSealed.seal(UTF8ToString(keyFile), UTF8ToString(boundTo), HEAPU8.slice(plain, plain + size));
    return ticket === null ? 0 : TarnfellSealedText(new TextEncoder().encode(ticket));
  },

  tarnfell_sealed_open__deps: ["$TarnfellSealed", "$TarnfellSealedText", "malloc"],
  tarnfell_sealed_open: function (keyFile, boundTo, ticket) {
    const plain = TarnfellSealed.open(UTF8ToString(keyFile), UTF8ToString(boundTo), UTF8ToString(ticket));
    if (plain === null) return 0;
    TarnfellSealed.openedSize = plain.length;
    return TarnfellSealedText(plain);
  },
  tarnfell_sealed_opened_size__deps: ["$TarnfellSealed"],
  tarnfell_sealed_opened_size: function () { return TarnfellSealed.openedSize; },
});
