#!/usr/bin/env bash
# Builds Documents/CorvelManual.pdf from its source Documents/CorvelManual.ms
# with groff (Debian package groff). The PDF is kept in the tree so that the
# program finds its manual without this step.
set -euo pipefail
cd "$(dirname "$0")/.."
groff -ms -t -Tpdf -P-pa4 Documents/CorvelManual.ms > Documents/CorvelManual.pdf.tmp
mv Documents/CorvelManual.pdf.tmp Documents/CorvelManual.pdf
