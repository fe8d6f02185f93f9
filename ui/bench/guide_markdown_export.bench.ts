// The Markdown export of a 200-step guide with 1440 × 900 screenshots must stay within 1.5 times
// the zip program storing the same images and deflating the same texts (vitest prints the ratio).
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { bench, describe } from 'vitest';
import { export_guide } from '../src/common/guide/export/export_guide';
import { export_base_name } from '../src/common/guide/export/export_names';
import { new_guide_document } from '../src/common/guide/normalize_sop_document';
import type { StepBlock } from '../src/common/guide/guide_types';

const STEPS = 200;
// About what a 1440 × 900 desktop screenshot weighs as PNG; stored, so its bytes do not matter.
const PNG_BYTES = 350_000;

function picture(seed: number): Uint8Array<ArrayBuffer> {
  const bytes = new Uint8Array(PNG_BYTES);
  bytes.set([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52, 0, 0, 0x05, 0xa0, 0, 0, 0x03, 0x84]);
  let state = seed + 1;
  for (let at = 24; at < bytes.length; at += 1) {
    state = (state * 1103515245 + 12345) >>> 0;
    bytes[at] = state >>> 24;
  }
  return bytes;
}

const pictures = new Map(Array.from({ length: STEPS }, (_, s) => [`shot-${s}`, picture(s)]));
const blocks: StepBlock[] = Array.from({ length: STEPS }, (_, s) => ({
  id: `step-${(100000000000 + s).toString(16).padStart(12, '0')}`,
  kind: 'step',
  text: `Click **Button ${s}** in the toolbar`,
  description: `Step ${s} explained in a few words. `.repeat(6),
  image: { assetId: `shot-${s}`, width: 1440, height: 900, viewMode: 'auto' },
}));
const document = new_guide_document({ title: 'Onboarding a new teammate', blocks });
const facts = { uid: 'a'.repeat(32), revision: 1, publishedVersion: null, now: new Date() };
const loader = async (assetId: string) => new Blob([pictures.get(assetId) as Uint8Array<ArrayBuffer>]);

// The same files on disk for the zip program: the texts the export writes, and the pictures.
const folder = mkdtempSync(join(tmpdir(), 'guide-export-bench-'));
const base = export_base_name(document.title, null);
const first = await export_guide('markdown', document, facts, loader);
const { unzipSync } = await import('fflate');
const written = unzipSync(first.bytes);
for (const [path, bytes] of Object.entries(written)) {
  mkdirSync(join(folder, path, '..'), { recursive: true });
  writeFileSync(join(folder, path), bytes);
}
const texts = Object.keys(written).filter((path) => !path.endsWith('.png'));

describe(`the Markdown export of ${STEPS} steps with 1440 × 900 screenshots`, () => {
  bench('zip: images stored, texts deflated', () => {
    const archive = join(folder, 'peer.zip');
    execFileSync('rm', ['-f', archive]);
    execFileSync('zip', ['-q', '-0', '-r', archive, `${base}/images`], { cwd: folder });
    execFileSync('zip', ['-q', '-6', archive, ...texts], { cwd: folder });
  });
  bench('export_guide markdown', async () => {
    await export_guide('markdown', document, facts, loader);
  });
});
