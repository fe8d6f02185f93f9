import { describe, expect, it } from 'vitest';
import { copied_text_description, copy_recognized_text, type TextRecognitionResult } from './copy_recognized_text';

function services(copyFails = false) {
  const copied: string[] = [];
  const shown: [string, string, string][] = [];
  return {
    copied,
    shown,
    services: {
      copyText: async (text: string) => {
        if (copyFails) throw 'The clipboard is unavailable';
        copied.push(text);
      },
      notify: {
        message: (title: string, description: string) => shown.push(['message', title, description]),
        success: (title: string, description: string) => shown.push(['success', title, description]),
      },
    },
  };
}

describe('copy_recognized_text', () => {
  it.each<[string, TextRecognitionResult, string[], [string, string, string]]>([
    ['the text, trimmed', { text: '  Invoice 42 \n' }, ['Invoice 42'], ['success', 'Text copied', 'Invoice 42']],
    [
      'a barcode when the text is blank',
      { text: ' \n ', barcodes: [{ payload: 'https://example.test/a' }, { payload: 'second' }] },
      ['https://example.test/a'],
      ['success', 'QR code copied', 'https://example.test/a'],
    ],
    ['nothing', { text: '', barcodes: [] }, [], ['message', 'No text found', 'Try a sharper or larger screenshot.']],
    ['a barcode without a payload', { text: '', barcodes: [{ payload: null }] }, [], ['message', 'No text found', 'Try a sharper or larger screenshot.']],
  ])('copies %s', async (_, result, copied, shown) => {
    const fake = services();
    await copy_recognized_text(async () => result, fake.services);
    expect(fake.copied).toEqual(copied);
    expect(fake.shown).toEqual([shown]);
  });

  it('copies a long text whole and shows it on one line, cut to 139 characters and an ellipsis', async () => {
    const text = `${'a'.repeat(60)}\n${'b'.repeat(60)}  \n  ${'c'.repeat(78)}`;
    const fake = services();
    await copy_recognized_text(async () => ({ text }), fake.services);
    expect(fake.copied).toEqual([text]);
    const description = fake.shown[0]![2];
    expect(description).toBe(`${'a'.repeat(60)} · ${'b'.repeat(60)} · ${'c'.repeat(13)}…`);
    expect(Array.from(description)).toHaveLength(140);
  });

  it('passes failures of the recognition and of the copy to the caller', async () => {
    await expect(copy_recognized_text(async () => Promise.reject(new Error('busy')), services().services)).rejects.toThrow('busy');
    const failing = services(true);
    await expect(copy_recognized_text(async () => ({ text: 'x' }), failing.services)).rejects.toBe('The clipboard is unavailable');
    expect(failing.shown).toEqual([]);
  });
});

describe('copied_text_description', () => {
  it.each([
    ['one line', 'one line'],
    ['a\r\nb\rc', 'a · b · c'],
    ['a \n\n b', 'a ·  · b'],
    ['x'.repeat(140), 'x'.repeat(140)],
    ['x'.repeat(141), `${'x'.repeat(139)}…`],
    // Cut by characters: 141 emoji are 282 UTF-16 units.
    ['😀'.repeat(141), `${'😀'.repeat(139)}…`],
  ])('%j reads %j', (text, description) => {
    expect(copied_text_description(text)).toBe(description);
  });
});
