import { describe, expect, it } from 'vitest';
import type { GuideDocument } from './guide_types';
import { normalize_sop_document } from './normalize_sop_document';
import { partner_export_file, partner_export_record } from './partner_export';

const inputs = {
  uid: 'g1',
  revision: 3.4,
  guideUrl: 'https://guides.example.com/g/1',
  imageUrl: (id: string) => (id === 'shown' ? `https://cdn.example.com/${id}.png` : `http://cdn.example.com/${id}.png`),
  changeNote: '  First  ',
  now: new Date(Date.UTC(2026, 0, 2, 3, 4, 5)),
};
const step = (id: string, text: string, extra: Record<string, unknown> = {}) => ({ id, kind: 'step', text, ...extra });
const read = (value: unknown) => normalize_sop_document(value) as GuideDocument;

describe('partner_export_record', () => {
  const document = read({
    version: 1,
    title: '**Send** invoices',
    summary: 'Monthly.',
    blocks: [
      { id: 'h', kind: 'header', level: 1, text: 'Prepare' },
      step('a', 'Open **Billing**', { note: 'Use the *left* menu', image: { assetId: 'shown', width: 10, height: 10 }, timestampMs: 1260 }),
      step('b', 'Open **Billing**', { image: { assetId: 'plain', width: 10, height: 10 } }),
      { id: 'c', kind: 'callout', tone: 'danger', title: 'Careful', text: 'Check twice' },
    ],
    resources: [{ label: 'Help', url: 'http://help.example.com' }, { label: 'Docs', url: 'https://docs.example.com' }],
  });
  const record = partner_export_record(document, inputs);

  it('writes the record in its key order with plain texts', () => {
    expect(Object.keys(record)).toEqual(['format', 'externalId', 'revision', 'contentHash', 'sourceUrl', 'title', 'summary', 'category', 'content', 'changeNote', 'steps', 'exportedAt']);
    expect(record).toMatchObject({ format: 'vantorix.sop.kivvel/v1', externalId: 'vantorix-sop-g1', revision: 3, title: 'Send invoices', category: 'General', changeNote: 'First', exportedAt: '2026-01-02T03:04:05.000Z' });
    expect(record.contentHash).toMatch(/^[0-9a-f]{8}$/);
    expect(record.content).toEqual({
      body: 'Monthly.\n\nPREPARE\n\n1. Open Billing\nUse the left menu\n\n2. Open Billing\n\nImportant: Careful — Check twice\n\nFull guide with screenshots: https://guides.example.com/g/1',
      checklist: ['Open Billing', 'Open Billing (step 2)'],
      resources: [{ label: 'Full guide with screenshots', url: 'https://guides.example.com/g/1' }, { label: 'Docs', url: 'https://docs.example.com/' }],
      questions: [],
      passPercent: 80,
    });
    expect(record.steps).toEqual([
      { number: 1, title: 'Open Billing', text: 'Use the left menu', section: 'Prepare', imageUrl: 'https://cdn.example.com/shown.png', timestampSec: 1.3 },
      { number: 2, title: 'Open Billing', text: '', section: 'Prepare' },
    ]);
  });

  it('hashes the content, so a changed step changes the hash', () => {
    const changed = read({ ...JSON.parse(JSON.stringify(document)), blocks: [step('a', 'Other')] });
    expect(partner_export_record(changed, inputs).contentHash).not.toBe(record.contentHash);
    expect(partner_export_record(document, { ...inputs, now: new Date(0) }).contentHash).toBe(record.contentHash);
  });

  it('cuts a long body at a whole part and points to the full guide', () => {
    const long = read({ version: 1, title: 'Long', blocks: Array.from({ length: 20 }, (_, i) => ({ id: `t${i}`, kind: 'text', text: 'x'.repeat(2000) })) });
    const body = (partner_export_record(long, inputs).content as { body: string }).body;
    expect(body.length).toBeLessThanOrEqual(30_000);
    expect(body.endsWith('\n\n… continued in the full guide: https://guides.example.com/g/1')).toBe(true);
    expect(body.split('\n\n').slice(0, -1).every((part) => part === 'x'.repeat(2000))).toBe(true);
  });

  it('lists sections instead of steps in a long guide', () => {
    const blocks = [0, 1].flatMap((s) => [{ id: `h${s}`, kind: 'header', level: 1, text: `Part ${s}` }, ...Array.from({ length: 20 }, (_, i) => step(`s${s}-${i}`, `Do ${s}.${i}`))]);
    expect((partner_export_record(read({ version: 1, blocks }), inputs).content as { checklist: string[] }).checklist).toEqual(['Complete “Part 0”', 'Complete “Part 1”']);
    expect(partner_export_file('Invoices', record).name).toBe('Invoices.kivvel.json');
    expect(partner_export_file('Invoices', record).text.endsWith('}\n')).toBe(true);
  });
});
