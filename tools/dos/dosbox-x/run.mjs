// Runs a DOSBox-X job headless in Node: `node run.mjs FOLDER SECONDS`. FOLDER holds dosbox.conf and
// the files of drive C: (RUN.BAT among them, which ends by echoing the marker below); the files the
// run made or changed are written back into FOLDER, and what DOSBox-X said goes to standard error.
// Exit status 0 when RUN.BAT came to its end, 124 when it did not within SECONDS.
//
// The emulator is npm's `emulators` package (DOSBox-X compiled to WebAssembly); it loads its
// module from the package's dist/ folder and fetches nothing. Files go in as their own Uint8Array:
// a Node buffer would hand over the whole pool it lives in.
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";

const MARKER = "BRIM-RUN-DONE";
const require = createRequire(import.meta.url);
require("emulators");
const emulators = globalThis.emulators;
emulators.pathPrefix = path.dirname(require.resolve("emulators")) + "/";

const [folder, secondsText] = process.argv.slice(2);
const deadline = Date.now() + Number(secondsText) * 1000;

// An empty folder travels as a folder holding one empty KEEP file, or the run could not write there.
function filesOf(dir, prefix = "") {
    const out = [];
    const entries = fs.readdirSync(dir, { withFileTypes: true });
    if (entries.length === 0 && prefix !== "") out.push({ path: prefix + "KEEP", contents: new Uint8Array(0) });
    for (const entry of entries) {
        const name = prefix + entry.name;
        if (entry.isDirectory()) out.push(...filesOf(path.join(dir, entry.name), name + "/"));
        else out.push({ path: name, contents: new Uint8Array(fs.readFileSync(path.join(dir, entry.name))) });
    }
    return out;
}

const conf = fs.readFileSync(path.join(folder, "dosbox.conf"), "utf8");
const given = filesOf(folder).filter((f) => f.path !== "dosbox.conf" && f.path !== "dosbox.log");
const before = new Map(given.map((f) => [f.path.toUpperCase(), f.contents]));
const ci = await emulators.dosboxXNode([{ dosboxConf: conf, jsdosConf: { version: "8" } }, ...given]);
let finished = false;
ci.events().onStdout((text) => {
    if (text.includes(MARKER)) finished = true;
});
ci.events().onMessage((kind, ...args) => process.stderr.write(`${kind}: ${args.join(" ")}\n`));
while (!finished && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));

async function walk(node, prefix) {
    for (const child of node.nodes ?? []) {
        const name = prefix + child.name;
        if (name.startsWith(".jsdos")) continue;  // the emulator's own settings
        if (child.nodes) {
            await walk(child, name + "/");
            continue;
        }
        const contents = await ci.fsReadFile(name);
        const old = before.get(name.toUpperCase());
        if (old && Buffer.compare(Buffer.from(old), Buffer.from(contents)) === 0) continue;
        fs.mkdirSync(path.dirname(path.join(folder, name)), { recursive: true });
        fs.writeFileSync(path.join(folder, name), contents);
    }
}
await walk(await ci.fsTree(), "");
await ci.exit();
process.exit(finished ? 0 : 124);
