'use strict';
// Where the back-end's code lives: every require between files of src/ goes one way (no cycle), and the
// route files hold no seeds (those live under src/seed/).
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

const SRC = path.join(__dirname, '..', 'src');

function sourceFiles(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) return sourceFiles(file);
    return file.endsWith('.js') ? [file] : [];
  });
}

// The file a relative require names, as Node resolves it (the file, with ".js", or the folder's index).
function resolved(from, name) {
  const base = path.resolve(path.dirname(from), name);
  return [base, `${base}.js`, path.join(base, 'index.js')].find((f) => fs.existsSync(f) && fs.statSync(f).isFile()) || null;
}

// Every relative require of every file, top-level or inside a function.
function requireGraph(files) {
  const graph = new Map();
  for (const file of files) {
    const text = fs.readFileSync(file, 'utf8');
    const targets = [...text.matchAll(/require\(\s*'(\.[^']+)'\s*\)/g)].map((m) => resolved(file, m[1])).filter(Boolean);
    graph.set(file, [...new Set(targets)]);
  }
  return graph;
}

// The cycles of a graph, each as the files along it.
function cyclesOf(graph) {
  const cycles = [];
  const state = new Map();
  const stack = [];
  const visit = (file) => {
    state.set(file, 'open');
    stack.push(file);
    for (const next of graph.get(file) || []) {
      if (state.get(next) === 'open') cycles.push([...stack.slice(stack.indexOf(next)), next]);
      else if (!state.has(next)) visit(next);
    }
    stack.pop();
    state.set(file, 'done');
  };
  for (const file of graph.keys()) if (!state.has(file)) visit(file);
  return cycles;
}

test('the requires between the files of src/ make no cycle', () => {
  const a = path.join(SRC, 'a.js');
  const b = path.join(SRC, 'b.js');
  assert.deepStrictEqual(cyclesOf(new Map([[a, [b]], [b, [a]]])), [[a, b, a]], 'the check finds a cycle of two');
  const cycles = cyclesOf(requireGraph(sourceFiles(SRC)));
  assert.deepStrictEqual(cycles.map((c) => c.map((f) => path.relative(SRC, f)).join(' -> ')), []);
});

test('the route files hold no seeds', () => {
  const seeding = sourceFiles(path.join(SRC, 'routes'))
    .filter((file) => /^function seed|\bseed[A-Z]\w*\s*[(=]/m.test(fs.readFileSync(file, 'utf8')))
    .map((file) => path.relative(SRC, file));
  assert.deepStrictEqual(seeding, []);
});
