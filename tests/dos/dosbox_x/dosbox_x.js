#!/usr/bin/env node
// Runs one batch file in DOSBox-X, the WebAssembly build of the npm package `emulators`,
// headless under Node, for the DOS tests that want a second DOS: one whose EMM386 runs DOS in
// virtual 8086 mode with VCPI.
//
//   node dosbox_x.js --drive DIR --batch NAME [--conf FILE] [--timeout SEC] [--log FILE]
//
//   --drive DIR    drive C:. This build has no host folder mount: the files are copied into
//                  the emulator's memory before the run, and after a run that ended DIR is
//                  made what C: then was (files written, files and folders gone removed)
//   --batch NAME   a batch file in DIR, run as C:\NAME; DOSBox-X exits after it
//   --conf FILE    a dosbox.conf fragment ([section] and key=value lines) over the defaults
//                  below
//   --timeout SEC  wall-clock bound (default 200); C: is still copied out
//   --log FILE     the shell's console text and DOSBox-X's messages, with times
//
// Exit code: 0 the batch ran, 124 timeout, 3 the emulator crashed on every attempt, 1 it did
// not start, 2 bad arguments.
//
// Two faults of this build are worked around here:
// - It crashes ("null function or function signature mismatch", "unreachable") when it
//   gives the event loop a turn (an asyncify unwind of its C++ stack) while a DOS service
//   written in C++ runs real-mode code of its own (closing a file, the console's INT 10h):
//   some frames there cannot be unwound. A turn is therefore allowed only when the CPU loop
//   runs at the top or for the DOS program itself (allowTurn), and an attempt that still
//   crashes is run again from the same files, in a new process.
// - It never tells of its own exit through the API's promise, and a short batch can be over
//   before that promise resolves: its messages are taken from the Module's postMessage,
//   wrapped before the emulator starts.
"use strict";

const fs = require("fs");
const path = require("path");
const { spawn } = require("child_process");

const EXIT = { ran: 0, noStart: 1, usage: 2, crashed: 3, timeout: 124 };
const ATTEMPTS = 3;
const MOUNT = "/home/web_user/c";

const DEFAULTS = {
  sdl: { autolock: "false" },
  dosbox: {
    machine: "svga_s3", memsize: "16", startbanner: "false", fastbioslogo: "true",
    "quit warning": "false",
  },
  // The same count of instructions in each emulated millisecond, run as fast as the host can.
  cpu: { core: "normal", cputype: "pentium", cycles: "fixed 10000", turbo: "true" },
  mixer: { nosound: "true" },
  speaker: { pcspeaker: "false" },
  sblaster: { sbtype: "none" },
  gus: { gus: "false" },
  midi: { mpu401: "none" },
  serial: { serial1: "disabled", serial2: "disabled" },
  // The console asks INT 16h whether a key waits unless told not to; a resident key feeder
  // would then take the shell's question for the program's first.
  dos: { xms: "true", ems: "false", umb: "true", "con device use int 16h to detect keyboard input": "false" },
};

function fail(code, text) {
  process.stderr.write("dosbox_x: " + text + "\n");
  process.exit(code);
}

function parseArguments(argv) {
  const options = { timeout: 200 };
  for (let i = 0; i < argv.length; i++) {
    const name = argv[i];
    if (i + 1 >= argv.length) fail(EXIT.usage, name + " wants a value");
    const value = argv[++i];
    if (name === "--drive") options.drive = value;
    else if (name === "--batch") options.batch = value;
    else if (name === "--conf") options.conf = value;
    else if (name === "--timeout") options.timeout = Number(value);
    else if (name === "--log") options.log = value;
    else fail(EXIT.usage, "unknown argument " + name);
  }
  if (!options.drive || !options.batch) fail(EXIT.usage, "--drive and --batch are needed");
  if (!(options.timeout > 0)) fail(EXIT.usage, "--timeout takes seconds");
  return options;
}

// The fragment's sections over the defaults, as dosbox.conf text, with the autoexec that
// mounts C: and runs the batch.
function configuration(fragmentText, batch, folders) {
  const sections = JSON.parse(JSON.stringify(DEFAULTS));
  let section = null;
  for (const raw of fragmentText.split(/\r?\n/)) {
    const line = raw.trim();
    const header = /^\[(.+)\]$/.exec(line);
    if (header) {
      section = header[1].trim().toLowerCase();
      sections[section] = sections[section] || {};
    } else if (line !== "" && !line.startsWith("#") && section !== null && section !== "autoexec") {
      const eq = line.indexOf("=");
      if (eq < 0) fail(EXIT.usage, "not a key=value line: " + raw);
      sections[section][line.slice(0, eq).trim().toLowerCase()] = line.slice(eq + 1).trim();
    }
  }
  let text = "";
  for (const [name, keys] of Object.entries(sections)) {
    if (name === "autoexec") continue;
    text += "[" + name + "]\n";
    for (const [key, value] of Object.entries(keys)) text += key + "=" + value + "\n";
  }
  text += "[autoexec]\nmount c " + MOUNT + "\nc:\n";
  // A folder with no file in it is not made by the file list; the shell makes it.
  for (const folder of folders) text += "md C:\\" + folder.replace(/\//g, "\\") + "\n";
  return text + "call C:\\" + batch + "\nexit\n";
}

// The files below dir, and the folders that hold no file at any depth, parents first.
function filesBelow(dir) {
  const files = [];
  const empty = [];
  const walk = (rel) => {
    let any = false;
    for (const entry of fs.readdirSync(path.join(dir, rel), { withFileTypes: true })) {
      const name = rel ? rel + "/" + entry.name : entry.name;
      if (entry.isDirectory()) {
        const at = empty.length;  // parents before the folders in them
        if (walk(name)) any = true;
        else empty.splice(at, 0, name);
      } else if (entry.isFile()) {
        files.push({ path: "c/" + name, contents: new Uint8Array(fs.readFileSync(path.join(dir, name))) });
        any = true;
      }
    }
    return any;
  };
  walk("");
  return { files, empty };
}

// Makes the host folder `to` hold what the emulator's folder `from` holds.
function mirror(FS, from, to) {
  fs.mkdirSync(to, { recursive: true });
  const inside = new Set(FS.readdir(from).filter((n) => n !== "." && n !== ".."));
  for (const name of fs.readdirSync(to)) {
    if (!inside.has(name)) fs.rmSync(path.join(to, name), { recursive: true, force: true });
  }
  for (const name of inside) {
    const source = from + "/" + name;
    const target = path.join(to, name);
    const stat = FS.stat(source);
    if (FS.isDir(stat.mode)) {
      if (fs.existsSync(target) && !fs.statSync(target).isDirectory()) fs.rmSync(target);
      mirror(FS, source, target);
    } else {
      if (fs.existsSync(target) && fs.statSync(target).isDirectory()) fs.rmSync(target, { recursive: true });
      fs.writeFileSync(target, FS.readFile(source));
      const time = new Date(stat.mtime);
      fs.utimesSync(target, time, time);
    }
  }
}

// Whether the emulator may unwind its stack for a turn of the event loop now: only from its
// CPU loop, and only when that loop runs at the top or under the shell's start of a program,
// with nothing but the loop's own frames between. Frames are named from the build's symbol
// file; without it every turn is allowed, as the package does.
function turnPolicy(dist) {
  let names = null;
  try {
    names = new Map();
    for (const line of fs.readFileSync(path.join(dist, "wdosbox-x.js.symbols"), "utf8").split("\n")) {
      const colon = line.indexOf(":");
      if (colon > 0) names.set(line.slice(0, colon), line.slice(colon + 1).replace(/\(.*$/, ""));
    }
  } catch (e) {
    names = null;
  }
  const loopFrames = new Set(["asyncify_sleep", "Normal_Loop", "DOSBOX_RunMachine"]);
  let quietUntil = 0;
  const counts = { allowed: 0, refused: 0 };
  const allowTurn = () => {
    if (names === null) return true;
    const now = Date.now();
    if (now < quietUntil) return false;  // a stack costs tens of microseconds; look less often
    const limit = Error.stackTraceLimit;
    Error.stackTraceLimit = 24;
    const stack = new Error().stack;
    Error.stackTraceLimit = limit;
    const frames = (stack.match(/wasm-function\[\d+\]/g) || []).map((f) => names.get(f.slice(14, -1)));
    const call = frames.indexOf("CALLBACK_RunRealInt");
    let safe;
    if (call < 0) {
      safe = frames.includes("jsdos_main");
    } else {
      safe = frames[call + 1] === "DOS_Shell::Execute" && frames.slice(0, call).every(
        (f) => f !== undefined && (loopFrames.has(f) || f.startsWith("increaseticks")));
    }
    if (safe) {
      counts.allowed++;
    } else {
      counts.refused++;
      quietUntil = now + 2;
    }
    return safe;
  };
  return { allowTurn, counts };
}

// One attempt, in this process; tells the parent its exit code on descriptor 3, since Node's
// own exit waits for the background compilation of the wasm.
async function attempt(options) {
  const started = Date.now();
  const log = [];
  const note = (text) => log.push("[+" + (Date.now() - started) + " ms] " + text);
  let module = null;
  let over = false;
  const end = (code, why) => {
    if (over) return;
    over = true;
    if (why) note(why);
    if (code !== EXIT.crashed && module) {
      try {
        mirror(module.FS, MOUNT, options.drive);
      } catch (e) {
        note("copying C: out failed: " + e.message);
        code = EXIT.noStart;
      }
    }
    note("exit " + code);
    if (options.log) fs.writeFileSync(options.log, log.join("\n") + "\n", "latin1");
    try { fs.writeSync(3, "exit " + code + "\n"); } catch (e) { /* no parent */ }
    process.exit(code);
  };
  process.on("uncaughtException", (e) => {
    const text = String((e && e.stack) || e).split("\n").slice(0, 4).join(" | ");
    end(e instanceof WebAssembly.RuntimeError ? EXIT.crashed : EXIT.noStart, "crashed: " + text);
  });

  const { files, empty } = filesBelow(options.drive);
  const fragment = options.conf ? fs.readFileSync(options.conf, "latin1") : "";
  const conf = configuration(fragment, options.batch.toUpperCase(), empty);

  require("emulators");
  const emulators = global.emulators;
  const dist = path.dirname(require.resolve("emulators"));
  emulators.pathPrefix = dist + "/";
  const { allowTurn, counts } = turnPolicy(dist);
  const factoryFile = path.join(dist, "wdosbox-x.js");
  const factory = require(factoryFile);
  require.cache[factoryFile].exports = (moduleArgument) => {
    module = moduleArgument;
    const post = moduleArgument.postMessage;
    moduleArgument.postMessage = (name, props, transfer) => {
      const result = post(name, props, transfer);
      if (name === "ws-stdout") note(props.message.replace(/\x1b\[[0-9;]*[A-Za-z]/g, ""));
      else if (name === "ws-log" || name === "ws-warn" || name === "ws-err") note(name.slice(3) + " " + props.tag + ": " + props.message);
      else if (name === "ws-exit") end(EXIT.ran, "turns allowed " + counts.allowed + ", refused " + counts.refused);
      return result;
    };
    // The package skips a sleep while less than 24 ms have passed since the last wake-up:
    // this makes that hold for at least 100 ms, and then until a turn is safe.
    let wokeAt = Date.now();
    Object.defineProperty(moduleArgument, "last_wakeup", {
      configurable: true,
      get: () => (Date.now() - wokeAt < 100 || !allowTurn() ? Date.now() : wokeAt),
      set: (value) => { wokeAt = value; },
    });
    return factory(moduleArgument);
  };

  setTimeout(() => end(EXIT.timeout, "timeout after " + options.timeout + " s"), options.timeout * 1000);
  try {
    await emulators.dosboxXNode([conf, ...files]);
  } catch (e) {
    end(EXIT.noStart, "DOSBox-X did not start: " + e.message);
  }
}

// An attempt that hangs where no timer of its own can run is ended 30 s after its bound.
function runAttempt(argv, number, timeout) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [__filename, ...argv], {
      stdio: ["ignore", "inherit", "inherit", "pipe"],
      env: { ...process.env, DOSBOX_X_ATTEMPT: String(number) },
    });
    let said = null;
    let text = "";
    child.stdio[3].on("data", (chunk) => {
      text += chunk;
      const match = /exit (\d+)\n/.exec(text);
      if (match && said === null) {
        said = Number(match[1]);
        child.kill("SIGKILL");
      }
    });
    const stop = () => {
      child.kill("SIGKILL");
      process.exit(EXIT.timeout);
    };
    process.once("SIGTERM", stop);
    const hung = setTimeout(() => {
      process.stderr.write("dosbox_x: the emulator hung\n");
      said = EXIT.timeout;
      child.kill("SIGKILL");
    }, (timeout + 30) * 1000);
    child.on("exit", (code) => {
      clearTimeout(hung);
      process.removeListener("SIGTERM", stop);
      resolve(said !== null ? said : code === null ? EXIT.noStart : code);
    });
  });
}

const argv = process.argv.slice(2);
const options = parseArguments(argv);
if (process.env.DOSBOX_X_ATTEMPT) {
  attempt(options);
} else {
  (async () => {
    let code = EXIT.crashed;
    for (let i = 1; i <= ATTEMPTS && code === EXIT.crashed; i++) {
      if (i > 1) process.stderr.write("dosbox_x: the emulator crashed; attempt " + i + "\n");
      code = await runAttempt(argv, i, options.timeout);
    }
    process.exit(code);
  })();
}
