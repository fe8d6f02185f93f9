import { describe, expect, it } from 'vitest';
import {
  auto_close_ms,
  code_label,
  read_text_capture,
  shows_hint,
  text_preview,
  toast_headline,
  toast_status,
  type TextCapture,
  web_link,
} from './text_toast_model';

const code = (payload: string, symbology = 'QR') => ({ payload, symbology, box: { x: 0, y: 0, width: 0.1, height: 0.1 } });
const outcome = (patch: Partial<{ text: string; lines: unknown[]; barcodes: unknown[] }>, copied: string | null, error: string | null = null) =>
  read_text_capture({ result: { text: '', lines: [], barcodes: [], width: null, height: null, ...patch }, copied, error })!;
const failure: TextCapture = { result: null, copied: null, error: 'The screenshot failed: no display' };

describe('the text toast', () => {
  it('chooses its headline, icon, delay and hint by the first rule that applies', () => {
    const line = { text: 'x', confidence: 1, box: {} };
    const cases: [TextCapture, string, string, number, boolean][] = [
      [failure, "Couldn't read text", 'error', 15000, false],
      [outcome({ text: 'a\nb\nc', lines: [line, line, line] }, 'text'), 'Copied 3 lines', 'copied', 3500, false],
      [outcome({ text: 'one', lines: [line] }, 'text'), 'Copied 1 line', 'copied', 3500, false],
      // Without lines the count comes from the non-blank lines of the text.
      [outcome({ text: 'a\n  \nb' }, 'text'), 'Copied 2 lines', 'copied', 3500, true],
      [outcome({ barcodes: [code('https://a.example')] }, 'barcode'), 'Copied QR code contents', 'copied', 15000, false],
      [outcome({ barcodes: [code('1'), code('2'), code('3'), code('4')] }, null), 'Found 4 codes', 'codes', 15000, false],
      [outcome({ barcodes: [code('9', 'EAN13')] }, null), 'Found a code', 'codes', 15000, false],
      [outcome({}, null), 'No text found', 'nothing', 3500, true],
    ];
    for (const [given, headline, status, delay, hint] of cases) {
      expect([toast_headline(given), toast_status(given), auto_close_ms(given), shows_hint(given)]).toEqual([headline, status, delay, hint]);
    }
  });

  it('previews the copied text on one line of at most 160 units', () => {
    expect(text_preview('  first line  \n\n   second\r\nthird  ')).toBe('first line ⏎ second ⏎ third');
    const long = `${'a'.repeat(150)}         ${'b'.repeat(41)}`;
    expect(long.length).toBe(200);
    expect(text_preview(long)).toBe(`${'a'.repeat(150)}…`);
    expect(text_preview('x'.repeat(160))).toBe('x'.repeat(160));
    const emoji = `${'y'.repeat(158)}😀zz`;
    expect(text_preview(emoji)).toBe(`${'y'.repeat(158)}…`);
  });

  it('opens only http and https addresses with a host, in their normalised form', () => {
    const cases: [string, string | null][] = [
      ['  https://Example.com/a b  ', 'https://example.com/a%20b'],
      ['http://example.com', 'http://example.com/'],
      ['ftp://example.com/file', null],
      ['mailto:someone@example.com', null],
      ['http://', null],
      ['file:///etc/passwd', null],
      ['just words', null],
    ];
    for (const [payload, link] of cases) expect(web_link(payload)).toBe(link);
  });

  it('names QR codes apart from the other symbologies', () => {
    expect(['QR', 'MicroQR', 'Code128', 'EAN13'].map(code_label)).toEqual(['QR code', 'QR code', 'Code128 barcode', 'EAN13 barcode']);
  });

  it('takes no outcome from a reply of another shape', () => {
    expect(read_text_capture(null)).toBeNull();
    expect(read_text_capture('text')).toBeNull();
    expect(read_text_capture({ result: null, copied: null, error: null })).toBeNull();
    expect(read_text_capture({ result: null, copied: null, error: 'E' })).toEqual({ result: null, copied: null, error: 'E' });
  });
});
