import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';

// What a person reads on this build names Linux things. These words and glyphs belong to the
// reference platform; a text that needs a system place or a key takes it from platform_names.ts.
const FOREIGN_WORDS: readonly (readonly [string, RegExp])[] = [
  ['a Mac', /\bMacs?\b/],
  ['macOS', /\bmacOS\b/],
  ['Finder', /\bFinder\b/],
  ['the menu bar', /\bmenu bar\b/i],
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
  { file: 'common/platform_names.ts', text: 'macOS', why: 'the name of a core that answers "macos"' },
  ...['⌃', '⌥', '⇧', '⌘'].map((glyph) => ({ file: 'common/platform_names.ts', text: glyph, why: 'the key caps of a core that answers "macos"' })),
  { file: 'common/guide/recording_events.ts', text: '[⌘⌥⌃⇧]', why: 'reads key labels that earlier builds logged in glyphs' },
  ...[
    'QuickTime movie for Final Cut, iMovie and other Mac apps. H.264 or HEVC + AAC.',
    'VP9 + Opus. Open format for the web; Safari and Mac apps may not open it.',
  ].map((text) => ({ file: 'editor/export/formats/export_formats.ts', text, why: 'where an exported file plays, on other computers' })),
  {
    file: 'editor/export/page/format_section.tsx',
    text: 'Use HEVC for MOV (smaller files; needs a recent Mac, iPhone or Windows HEVC support)',
    why: 'where an exported file plays, on other computers',
  },
];

// A whole accelerator ("Alt+Cmd+Shift+Digit3") is the host's stored word for a combination, read
// by code and shown only through format_keys.
const ACCELERATOR = /^[A-Za-z]+(?:\+[A-Za-z0-9]+)+$/;

const SOURCE_ROOT = join(__dirname, '..');

function source_files(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return entry.name === 'testing' ? [] : source_files(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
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
  return texts.filter((text) => !ACCELERATOR.test(text.trim()));
}

describe('texts of the interface', () => {
  const files = source_files(SOURCE_ROOT).map((path) => ({ file: relative(SOURCE_ROOT, path), texts: readable_texts(path) }));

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
