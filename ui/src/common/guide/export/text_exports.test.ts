import { describe, expect, it } from 'vitest';
import { new_guide_document } from '../normalize_sop_document';
import { read_guide_envelope } from './guide_envelope';
import { export_guide_text } from './text_exports';

const guide = new_guide_document({
  title: 'Setup',
  blocks: [{ id: 's1', kind: 'step', text: 'Open **Files**', image: { assetId: 'a1', width: 10, height: 10, viewMode: 'auto' } }],
});
const facts = { uid: 'f'.repeat(32), revision: 3, publishedVersion: 2, now: new Date('2026-01-01T00:00:00Z') };
const signed = { address: (id: string) => `https://store.example/${id}?sig=1`, public: false };

describe('the text-only exports', () => {
  it('points images at their addresses and says that signed addresses expire', () => {
    const markdown = export_guide_text('markdown', guide, facts, signed);
    expect(markdown).toMatchObject({ fileName: 'setup-v2.md', type: 'text/markdown;charset=utf-8', expiring: true });
    expect(markdown.text).toContain('![Step 1: Open Files](https://store.example/a1?sig=1)');
    const page = export_guide_text('html-single', guide, facts, { address: (id) => `https://site.example/p/i/${id}`, public: true });
    expect(page).toMatchObject({ fileName: 'setup-v2.html', expiring: false });
    expect(page.text).toContain('src="https://site.example/p/i/a1"');
  });

  it('writes the envelope alone, baked and without assets, that reads back', () => {
    const envelope = export_guide_text('json', guide, facts, signed);
    expect(envelope.fileName).toBe('setup-v2.sop.json');
    expect(read_guide_envelope(envelope.text)).toEqual({ document: guide, uid: facts.uid, images: 'baked', assets: {}, blockImages: {} });
  });
});
