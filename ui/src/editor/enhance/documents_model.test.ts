import { describe, expect, it } from 'vitest';
import { markdown_blocks, read_documents, shot_label } from './documents_model';

describe('documents', () => {
  it('reads documents with an id, their screenshots with a time, and only web pictures', () => {
    const [document, ...rest] = read_documents([
      { _id: 'd1', kind: 'release_notes', markdown: '# Notes', screenshots: [{ timestampMs: 65_400, caption: 'Menu', imageUrl: 'javascript:alert(1)' }, { caption: 'no time' }, { timestampMs: 1000, imageUrl: 'https://cdn.test/a.png' }] },
      { kind: 'sop' },
    ]);
    expect(rest).toEqual([]);
    expect(document).toMatchObject({ id: 'd1', title: 'Release notes', usedAi: false });
    expect(document!.screenshots.map((shot) => [shot_label(shot), shot.imageUrl])).toEqual([
      ['1:05 · Menu', null],
      ['0:01', 'https://cdn.test/a.png'],
    ]);
  });

  it('shows Markdown as headings, list items and paragraphs', () => {
    expect(markdown_blocks('# Title\n\nFirst line\nsame paragraph\n\nSecond\n- one\n2. two\n## Next')).toEqual([
      { kind: 'heading', level: 1, text: 'Title' },
      { kind: 'paragraph', text: 'First line same paragraph' },
      { kind: 'paragraph', text: 'Second' },
      { kind: 'item', marker: '•', text: 'one' },
      { kind: 'item', marker: '2.', text: 'two' },
      { kind: 'heading', level: 2, text: 'Next' },
    ]);
  });
});
