"""Writes the page: its style block's SHA-256 into its Content-Security-Policy."""
import base64
import hashlib
import re
import sys

source, target = sys.argv[1], sys.argv[2]
with open(source, encoding="utf-8") as f:
    page = f.read()
styles = re.findall(r"<style>(.*?)</style>", page, re.S)
if len(styles) != 1 or page.count("@STYLE_HASH@") != 1:
    sys.exit(f"{source}: expected one <style> block and one @STYLE_HASH@")
digest = base64.b64encode(hashlib.sha256(styles[0].encode("utf-8")).digest()).decode("ascii")
with open(target, "w", encoding="utf-8") as f:
    f.write(page.replace("@STYLE_HASH@", "sha256-" + digest))
