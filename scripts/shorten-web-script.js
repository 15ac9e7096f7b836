// Shortens the local names of the web page's script after emcc has linked it, with the terser
// that Debian's emscripten carries (emcc shortens none without Closure, which Debian leaves out).
// Only names inside functions change: every name the page, its other scripts and the browser
// see stays. Terser gives the same output for the same script, so that builds repeat.
//
// Usage: node scripts/shorten-web-script.js TERSER SCRIPT
// TERSER is emscripten's third_party/terser/terser.js; SCRIPT is rewritten in place. acorn, which
// emcc itself needs, is found through NODE_PATH.
'use strict';

const fs = require('fs');
const acorn = require('acorn');

if (process.argv.length !== 4) {
  console.error('usage: node shorten-web-script.js TERSER SCRIPT');
  process.exit(2);
}
const terser = require(process.argv[2]);
const script = process.argv[3];

const tree = terser.AST_Node.from_mozilla_ast(
    acorn.parse(fs.readFileSync(script, 'utf8'), {ecmaVersion: 2020}));
tree.figure_out_scope();
tree.compute_char_frequency();
tree.mangle_names({toplevel: false});
// Written beside it and renamed over it, so that a failure leaves the linked script.
fs.writeFileSync(script + '.short', tree.print_to_string({beautify: false}));
fs.renameSync(script + '.short', script);
