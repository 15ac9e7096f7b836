// At the end of tilora.js: the page takes a script that ends without it as cut short, since a
// script cut between two statements runs without an error. A property of the page, which the
// link's removal of unused names keeps.
window.TiloraScriptWhole = true;
