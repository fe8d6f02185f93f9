import { describe, expect, it } from 'vitest';
import { new_guide_document } from '../normalize_sop_document';
import { clipboard_guide } from './clipboard_export';
import { export_guide } from './export_guide';
import { print_guide } from './print_page';

const PNG = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3]);
const loader = async (assetId: string) => (assetId === 'a1' ? new Blob([PNG]) : null);
const guide = new_guide_document({
  title: 'Ärger: Setup / Step 1!',
  blocks: [
    { id: 's1', kind: 'step', text: 'Open **Files**', image: { assetId: 'a1', width: 10, height: 10, viewMode: 'auto' } },
    { id: 's2', kind: 'step', text: 'Pick a <folder>', image: { assetId: 'gone', width: 10, height: 10, viewMode: 'auto' } },
  ],
});
const facts = { uid: 'f'.repeat(32), revision: 4, publishedVersion: 3, now: new Date('2026-01-01T00:00:00Z') };

describe('the print, clipboard and partner exports', () => {
  it.each([
    [false, 'arger-setup-step-1-v3', false],
    [true, 'arger-setup-step-1-v3', true],
  ])('prints one page titled with the base name, images inline, steps unbroken (compact %s)', async (compact, title, small) => {
    const job = await print_guide(guide, 3, loader, compact);
    expect(job.title).toBe(title);
    expect(job.html).toContain(`src="data:image/png;base64,${btoa(String.fromCharCode(...PNG))}"`);
    expect(job.html).toContain('Image not included');
    expect(job.html).toContain('break-inside:avoid');
    expect(job.html.includes('max-height:80mm')).toBe(small);
  });

  it('copies rich HTML with its images and Markdown text that names none, both escaped', async () => {
    const copied = await clipboard_guide(guide, loader);
    expect(copied.html).toContain('data:image/png;base64,');
    expect(copied.html).toContain('Pick a &lt;folder&gt;');
    expect(copied.text).toContain('1. Open **Files**');
    expect(copied.text).not.toContain('![');
    expect(copied.text).not.toContain('Image not included');
  });

  it('writes the partner record as "{base}.kivvel.json" with the guide\'s address and public images only', async () => {
    const file = await export_guide('kivvel', guide, facts, loader, {
      partner: { guideUrl: 'https://app.example/p/tok', imageUrl: (id) => (id === 'a1' ? 'https://app.example/p/tok/i/a1' : null) },
    });
    expect(file).toMatchObject({ fileName: 'arger-setup-step-1-v3.kivvel.json', type: 'application/json' });
    const record = JSON.parse(new TextDecoder().decode(file.bytes));
    expect(record).toMatchObject({ format: 'vantorix.sop.kivvel/v1', externalId: `vantorix-sop-${'f'.repeat(32)}`, revision: 4, sourceUrl: 'https://app.example/p/tok' });
    expect(record.steps.map((s: { imageUrl?: string }) => s.imageUrl ?? null)).toEqual(['https://app.example/p/tok/i/a1', null]);
  });
});
