// The editor's bundle: started by the page (kanmo.js) through
// window.kanmoPage once the page's own script has run.
import { mountEditor } from "./editor.jsx";

window.kanmoStartEditor = (root, page) => mountEditor(root, page);
