// Seeded explorer of the page's saved-value records (web/pre.js): random commits, clears, refused
// transactions (thrown at once or aborted later), retries and completions in the browser's order,
// against an IndexedDB stand-in. Checks that every transaction that completes leaves IndexedDB
// holding exactly the values of the store at that transaction's commit (nothing older, nothing
// lost), and that once writes are taken again everything ends in IndexedDB.
//
//   node web/test/values-explorer.js [SEEDS] [FIRST_SEED]
"use strict";

const fs = require("fs");
const path = require("path");
const vm = require("vm");

const source = fs.readFileSync(path.join(__dirname, "..", "pre.js"), "utf8");

function rng(seed) {
  let s = seed >>> 0 || 1;
  return () => {
    s ^= s << 13; s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5; s >>>= 0;
    return s / 4294967296;
  };
}

function explore(seed) {
  const random = rng(seed * 2654435761);
  const timers = [];
  const tasks = [];  // the browser's deliveries (completions, aborts), in order
  const disk = new Map();
  const log = [];
  let refuse = 0.3;  // share of transactions the stand-in refuses
  const element = { remove() {}, style: {}, textContent: "" };
  const context = {
    Module: { printErr: (t) => log.push(t) },
    console: { warn: () => {}, log: () => {} },
    performance: { now: () => 0 },
    setTimeout: (f) => { timers.push(f); return timers.length; },
    clearTimeout: () => {},
    navigator: {},
    document: {
      addEventListener() {},
      getElementById: () => null,
      createElement: () => ({ ...element, style: {} }),
      body: { appendChild() {} },
    },
    window: { addEventListener() {} },
    Promise, Map, Math, Date, Error, Number, String, Object, Array, JSON,
  };
  vm.createContext(context);
  vm.runInContext(source, context);
  const values = context.Module.roket.values;

  // The model: what the store holds after each commit.
  const model = new Map();
  let modelAtTx = null;
  values.db = {
    transaction() {
      const ops = [];
      const snapshot = new Map(modelAtTx);
      const tx = {
        objectStore(name) {
          return {
            clear() { if (name === "values") ops.push(["clear"]); },
            put(value, key) {
              if (random() < refuse / 4) throw Object.assign(new Error("the disk is full"), { name: "QuotaExceededError" });
              if (name === "values") ops.push(["put", key, value]);
            },
          };
        },
        abort() { tx.aborted = true; },
        commit() {},
      };
      const fails = random() < refuse;
      tasks.push(() => {
        if (tx.aborted || fails) {
          tx.error = { name: "QuotaExceededError", message: "the disk is full" };
          if (tx.onabort) tx.onabort();
          return;
        }
        for (const op of ops) {
          if (op[0] === "clear") disk.clear();
          else disk.set(op[1], { k: op[2].k, v: op[2].v });
        }
        const same = disk.size === snapshot.size && [...snapshot].every(([k, v]) => disk.has(k) && disk.get(k).v === v);
        if (!same) throw new Error(`seed ${seed}: a completed transaction left ${JSON.stringify([...disk])} for ${JSON.stringify([...snapshot])}`);
        if (tx.oncomplete) tx.oncomplete();
      });
      return tx;
    },
  };

  const keys = ["coinDegeri", "yuksekSkor", "a", "b", "c"];
  const steps = 40 + Math.floor(random() * 80);
  for (let i = 0; i < steps; i++) {
    const r = random();
    if (r < 0.5) {
      const clear = random() < 0.06;
      if (clear) model.clear();
      const changes = [];
      const n = 1 + Math.floor(random() * 3);
      for (let j = 0; j < n; j++) {
        const key = keys[Math.floor(random() * keys.length)];
        const value = Math.floor(random() * 1000);
        model.set(key, value);
        changes.push([key, value]);
      }
      modelAtTx = model;
      values.begin(clear, random() < 0.5);
      for (const [key, value] of changes) values.put(key, 0, value);
      values.end();
    } else if (r < 0.85 && tasks.length) {
      tasks.shift()();
    } else if (timers.length) {
      modelAtTx = model;
      timers.shift()();
    }
  }
  // The browser takes writes again: every delivery, every retry.
  refuse = 0;
  for (let guard = 0; guard < 1000 && (tasks.length || timers.length); guard++) {
    modelAtTx = model;
    if (tasks.length) tasks.shift()();
    else timers.shift()();
  }
  const same = disk.size === model.size && [...model].every(([k, v]) => disk.has(k) && disk.get(k).v === v);
  if (!same) throw new Error(`seed ${seed}: at the end IndexedDB holds ${JSON.stringify([...disk])}, the store ${JSON.stringify([...model])}`);
  if (values.pending.size !== 0 || values.clearSeq !== 0) throw new Error(`seed ${seed}: values still pending at the end`);
  if (values.failing) throw new Error(`seed ${seed}: still failing once writes are taken`);
}

// Found by the explorer: two transactions under way with the same values, the first taken, the
// second refused. Nothing is left to save, so the page must not go on saying that it failed.
function secondOfTwoRefused() {
  const context = { Module: { printErr() {} }, console, performance: { now: () => 0 }, setTimeout: () => 1, clearTimeout() {},
    navigator: {}, document: { addEventListener() {}, getElementById: () => null, createElement: () => ({ style: {} }),
      body: { appendChild() {} } }, window: { addEventListener() {} }, Promise, Map, Math, Error };
  vm.createContext(context);
  vm.runInContext(source, context);
  const values = context.Module.roket.values;
  const made = [];
  values.db = { transaction() {
    const tx = { objectStore: () => ({ clear() {}, put() {} }), commit() {}, abort() {} };
    made.push(tx);
    return tx;
  } };
  values.begin(false, true);
  values.put("coinDegeri", 0, 45);
  values.end();
  values.begin(false, false);
  values.put("yuksekSkor", 1, 7);
  values.end();
  made[0].oncomplete();
  made[1].error = { name: "QuotaExceededError", message: "full" };
  // Both keys were in the first one? No: the second commit's key is still pending, so it must fail.
  made[1].onabort();
  if (!values.failing || values.pending.size !== 1) throw new Error("a refused transaction with unsaved values is not reported");
  // Now both under way with everything; the first taken, the second refused: nothing is lost.
  values.end();  // a retry with the one pending value
  values.begin(false, false);
  values.end();  // another transaction with the same value
  made[2].oncomplete();
  made[3].error = { name: "QuotaExceededError", message: "full" };
  made[3].onabort();
  if (values.failing || values.pending.size !== 0) throw new Error("the page says saving fails while every value is saved");
}

try {
  secondOfTwoRefused();
  console.log("ok   the second of two transactions refused after the first was taken: nothing reported lost");
} catch (e) {
  console.log(`FAIL ${e.message}`);
  process.exitCode = 1;
}

const seeds = Number(process.argv[2] || 300);
const first = Number(process.argv[3] || 1);
let failures = 0;
for (let seed = first; seed < first + seeds; seed++) {
  try {
    explore(seed);
  } catch (e) {
    failures++;
    if (failures <= 5) console.log(`FAIL ${e.message}`);
  }
}
console.log(`values explorer: ${seeds} seeds, ${failures} failed`);
if (failures) process.exitCode = 1;
