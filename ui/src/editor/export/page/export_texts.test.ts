import { describe, expect, it } from 'vitest';
import { files_not_finished, files_ready, progress_title, summary_text } from './export_texts';

describe('export page texts', () => {
  it.each([
    [{ busy: true, total: 1, position: 1, done: 0, failed: 0 }, 'Exporting your video'],
    [{ busy: true, total: 4, position: 2, done: 1, failed: 0 }, 'Exporting 2 of 4'],
    [{ busy: false, total: 4, position: 4, done: 3, failed: 1 }, '3 of 4 files exported'],
    [{ busy: false, total: 1, position: 1, done: 1, failed: 0 }, 'Your file is ready'],
    [{ busy: false, total: 3, position: 3, done: 3, failed: 0 }, 'All 3 files are ready'],
    [{ busy: false, total: 3, position: 3, done: 2, failed: 0 }, '2 of 3 files ready'],
  ])('titles %j as %s', (state, title) => {
    expect(progress_title(state)).toBe(title);
  });

  it('tells how a run ended and lists at most six files', () => {
    expect([files_not_finished(1), files_not_finished(2), files_ready(1), files_ready(5)]).toEqual([
      '1 file did not finish. Retry it in the export window.',
      '2 files did not finish. Retry them in the export window.',
      'Your file is ready',
      '5 files are ready',
    ]);
    expect(summary_text(['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'])).toBe('8 files: a, b, c, d, e, f and 2 more');
    expect(summary_text(['YouTube 16:9 MP4'])).toBe('1 file: YouTube 16:9 MP4');
    expect(summary_text([])).toBe('No files chosen');
  });
});
