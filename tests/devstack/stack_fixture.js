// The development stack in a child process on ephemeral ports, for tests,
// and a bare HTTP client that can send any Origin (fetch would not let a
// test forge one).
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

const STACK = path.join(__dirname, "..", "..", "devstack", "stack.js");

// Resolves once the stack says it is ready; rejects with its output if it
// exits first. `args` go to `stack.js run` after the ephemeral ports.
function startStack(args = [], { timeout = 240000 } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tarnfell-stack-"));
  const configOut = path.join(dir, "kelto.json");
  const infoOut = path.join(dir, "info.json");
  const child = spawn(process.execPath, [STACK, "run", "--ephemeral-ports", "--config-out", configOut, "--info-out", infoOut, ...args],
                      { env: { ...process.env, DEVSTACK_EXIT_WITH_STDIN: "1" }, stdio: ["pipe", "pipe", "pipe"] });
  let output = "";
  const exited = new Promise((resolve) => child.on("exit", (code) => resolve(code)));
  const stop = async () => {
    if (child.exitCode === null) {
      child.stdin.end();
      child.kill("SIGTERM");
    }
    await exited;
    fs.rmSync(dir, { recursive: true, force: true });
  };
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      stop();
      reject(new Error(`the stack was not ready within ${timeout} ms:\n${output}`));
    }, timeout);
    const read = (chunk) => {
      output += chunk;
      if (/devstack: ready/.test(output) && fs.existsSync(infoOut)) {
        clearTimeout(timer);
        const info = JSON.parse(fs.readFileSync(infoOut, "utf8"));
        const config = JSON.parse(fs.readFileSync(configOut, "utf8"));
        resolve({ info, config, configOut, stop, output: () => output });
      }
    };
    child.stdout.setEncoding("utf8").on("data", read);
    child.stderr.setEncoding("utf8").on("data", (c) => (output += c));
    exited.then((code) => {
      clearTimeout(timer);
      reject(new Error(`the stack exited (${code}) before it was ready:\n${output}`));
    });
  });
}

// One request; resolves with { status, headers, body } whatever the status.
function request(url, { method = "GET", headers = {}, body } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request(url, { method, headers, agent: false }, (res) => {
      let text = "";
      res.setEncoding("utf8").on("data", (c) => (text += c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: text }));
    });
    req.on("error", reject);
    req.end(body);
  });
}

module.exports = { startStack, request, STACK };
