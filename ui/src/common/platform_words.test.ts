import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';

// What a person reads on this build names Linux things, in the interface's texts and in those the
// core sends it. These words and glyphs belong to the reference platform; a text that needs a
// system place or a key takes it from platform_names.ts.
const FOREIGN_WORDS: readonly (readonly [string, RegExp])[] = [
  ['a Mac', /\bMacs?\b/],
  ['macOS', /\bmacOS\b/],
  ['Finder', /\bFinder\b/],
  ['the menu bar', /\bmenu[- ]bar\b/i],
  ['System Settings', /\bSystem (?:Settings|Preferences)\b/],
  ['Privacy & Security', /\bPrivacy & Security\b/],
  ['a privacy pane of the reference platform', /\b(?:Input Monitoring|Screen Recording|Screen & System Audio|Full Disk Access)\b/],
  ['Retina', /\bRetina\b/],
  ['the Keychain', /\bKeychain\b/i],
  ['the Dock', /\bDock\b/],
  ['Spotlight search', /\b(?:in|from) Spotlight\b|\bSpotlight search\b/],
  ['the Command or Option key', /\b(?:Cmd|Command|Option|Opt)(?:\s*[-+]\s*\S|\s+key\b|-click)/],
  ['modifier glyphs', /[⌘⌥⌃⇧]/],
  ['the Movies folder', /\bMovies\b/],
  ['afconvert', /\bafconvert\b/],
  ['an .app bundle', /\w\.app\b(?![./-])/],
];

// Texts that keep the reference platform's words on purpose: what a core answering "macos" shows,
// and readers of records that earlier builds wrote in glyphs. Each row is one literal of one file.
const ALLOWED: readonly { readonly file: string; readonly text: string; readonly why: string }[] = [
  { file: 'ui/src/common/platform_names.ts', text: 'macOS', why: 'the name of a core that answers "macos"' },
  ...['⌃', '⌥', '⇧', '⌘'].map((glyph) => ({ file: 'ui/src/common/platform_names.ts', text: glyph, why: 'the key caps of a core that answers "macos"' })),
  { file: 'ui/src/common/guide/recording_events.ts', text: '[⌘⌥⌃⇧]', why: 'reads key labels that earlier builds logged in glyphs' },
  ...[
    'QuickTime movie for Final Cut, iMovie and other Mac apps. H.264 or HEVC + AAC.',
    'VP9 + Opus. Open format for the web; Safari and Mac apps may not open it.',
  ].map((text) => ({ file: 'ui/src/editor/export/formats/export_formats.ts', text, why: 'where an exported file plays, on other computers' })),
  {
    file: 'ui/src/editor/export/page/format_section.tsx',
    text: 'Use HEVC for MOV (smaller files; needs a recent Mac, iPhone or Windows HEVC support)',
    why: 'where an exported file plays, on other computers',
  },
];

// A whole accelerator ("Alt+Cmd+Shift+Digit3") is the host's stored word for a combination, read
// by code and shown only through format_keys.
const ACCELERATOR = /^[A-Za-z]+(?:\+[A-Za-z0-9]+)+$/;

const REPOSITORY = join(__dirname, '..', '..', '..');

/** The files under a folder whose names match, leaving out the folders named. */
function source_files(folder: string, name: RegExp, skipped: readonly string[]): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return skipped.includes(entry.name) ? [] : source_files(path, name, skipped);
    return name.test(entry.name) ? [path] : [];
  });
}

/** Whether a literal names code rather than speaks: an import, a type, an object's key. */
function is_code_name(node: ts.Node): boolean {
  const parent = node.parent;
  if (ts.isImportDeclaration(parent) || ts.isExportDeclaration(parent) || ts.isImportTypeNode(parent.parent)) return true;
  if (ts.isLiteralTypeNode(parent)) return true;
  if ((ts.isPropertyAssignment(parent) || ts.isPropertySignature(parent) || ts.isPropertyDeclaration(parent)) && parent.name === node) return true;
  return ts.isElementAccessExpression(parent) && parent.argumentExpression === node;
}

/** Every text of a source file that can reach a person: strings, template pieces, JSX text, patterns. */
function readable_texts(path: string): string[] {
  const file = ts.createSourceFile(path, readFileSync(path, 'utf8'), ts.ScriptTarget.Latest, true, path.endsWith('.tsx') ? ts.ScriptKind.TSX : ts.ScriptKind.TS);
  const texts: string[] = [];
  const visit = (node: ts.Node): void => {
    if ((ts.isStringLiteral(node) || ts.isNoSubstitutionTemplateLiteral(node)) && !is_code_name(node)) texts.push(node.text);
    else if (ts.isTemplateHead(node) || ts.isTemplateMiddle(node) || ts.isTemplateTail(node)) texts.push(node.text);
    else if (ts.isJsxText(node)) texts.push(node.text);
    else if (ts.isRegularExpressionLiteral(node)) texts.push(node.text.slice(1, node.text.lastIndexOf('/')));
    ts.forEachChild(node, visit);
  };
  visit(file);
  return texts;
}

// A C++ source's string literals, plain and raw, with comments and character literals passed over.
const CPP_TOKENS = /\/\/[^\n]*|\/\*[\s\S]*?\*\/|R"([^(\s]*)\(([\s\S]*?)\)\1"|"((?:[^"\\\n]|\\.)*)"|'(?:[^'\\\n]|\\.)*'/g;

function core_texts(path: string): string[] {
  return [...readFileSync(path, 'utf8').matchAll(CPP_TOKENS)].flatMap((token) => token[2] ?? token[3] ?? []);
}

/** The texts of the interface (ui/src, tests and their helpers left out) and of the core (src/). */
function readable_files(): { readonly file: string; readonly texts: string[] }[] {
  const ui = source_files(join(REPOSITORY, 'ui', 'src'), /^(?!.*\.test\.tsx?$).*\.tsx?$/, ['testing']).map((path) => ({ path, texts: readable_texts(path) }));
  const core = source_files(join(REPOSITORY, 'src'), /\.(?:h|cpp)$/, []).map((path) => ({ path, texts: core_texts(path) }));
  return [...ui, ...core].map(({ path, texts }) => ({ file: relative(REPOSITORY, path), texts: texts.filter((text) => !ACCELERATOR.test(text.trim())) }));
}

describe('texts of the interface and the core', () => {
  const files = readable_files();

  it('name Linux things, not the reference platform', () => {
    const found = files.flatMap(({ file, texts }) =>
      texts.flatMap((text) =>
        FOREIGN_WORDS.filter(([, pattern]) => pattern.test(text))
          .filter(() => !ALLOWED.some((row) => row.file === file && row.text === text))
          .map(([word]) => `${file}: ${word} in ${JSON.stringify(text.trim())}`),
      ),
    );
    expect(found).toEqual([]);
  });

  it('keep no allowance that no text uses any more', () => {
    const unused = ALLOWED.filter((row) => !files.some(({ file, texts }) => file === row.file && texts.includes(row.text)));
    expect(unused).toEqual([]);
  });
});
