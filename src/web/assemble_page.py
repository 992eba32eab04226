#!/usr/bin/env python3
"""Puts the web page together into one HTML file: the page (page/kanmo.html)
with its style, its script, the WebAssembly module's script (which holds the
module itself), the editor's bundle (page/editor/, bundled by esbuild) and,
when given, the Japanese manual.

usage: assemble_page.py MODULE_JS EDITOR_JS VERSION OUT_HTML [MANUAL_HTML]
"""
import base64
import pathlib
import sys


def inline_script(text: str) -> str:
    # A script element ends at the first "</script" in its text.
    return text.replace("</script", "<\\/script").replace("<!--", "<\\!--")


def main() -> int:
    if len(sys.argv) not in (5, 6):
        print(__doc__, file=sys.stderr)
        return 64
    module_js, editor_js, version = sys.argv[1], sys.argv[2], sys.argv[3]
    out = pathlib.Path(sys.argv[4])
    manual = pathlib.Path(sys.argv[5]) if len(sys.argv) == 6 else None
    page = pathlib.Path(__file__).resolve().parent / "page"
    html = (page / "kanmo.html").read_text(encoding="utf-8")
    css = (page / "kanmo.css").read_text(encoding="utf-8")
    js = (page / "kanmo.js").read_text(encoding="utf-8")
    js = js.replace("@KANMO_VERSION@", version)
    if manual is not None:
        js = js.replace("@KANMO_MANUAL@", base64.b64encode(manual.read_bytes()).decode("ascii"))
    module = pathlib.Path(module_js).read_text(encoding="utf-8")
    editor = pathlib.Path(editor_js).read_text(encoding="utf-8")
    for mark, text in (("/*@KANMO_STYLE@*/", css.replace("</style", "<\\/style")),
                       ("/*@KANMO_MODULE@*/", inline_script(module)),
                       ("/*@KANMO_PAGE@*/", inline_script(js)),
                       ("/*@KANMO_EDITOR@*/", inline_script(editor))):
        if html.count(mark) != 1:
            print(f"assemble_page.py: {mark} not found once in kanmo.html", file=sys.stderr)
            return 1
        html = html.replace(mark, text)
    out.parent.mkdir(parents=True, exist_ok=True)
    tmp = out.with_suffix(".tmp")
    tmp.write_text(html, encoding="utf-8")
    tmp.replace(out)
    return 0




if __name__ == "__main__":
    sys.exit(main())
