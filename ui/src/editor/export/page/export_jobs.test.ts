import { describe, expect, it } from 'vitest';
import { export_jobs, gif_size_text, job_base_name, job_file_name, SHAPES, size_text } from './export_jobs';

describe('export jobs', () => {
  it('makes one job per shape and format in table order, repeated per version', () => {
    const jobs = export_jobs({ shapes: ['vertical', 'landscape'], formats: ['webm', 'mp4'], versions: [], upload: false });
    expect(jobs.map((job) => [job.id, job.label])).toEqual([
      ['landscape:mp4', 'YouTube 16:9 MP4'],
      ['landscape:webm', 'YouTube 16:9 WebM'],
      ['vertical:mp4', 'Reels 9:16 MP4'],
      ['vertical:webm', 'Reels 9:16 WebM'],
    ]);
    const withVersion = export_jobs({ shapes: ['landscape', 'vertical'], formats: ['mp4', 'webm'], versions: [{ id: 'v-short1', name: 'Short cut' }], upload: false });
    expect(withVersion).toHaveLength(8);
    expect(withVersion[4]).toMatchObject({ id: 'v-short1:landscape:mp4', label: 'Short cut · YouTube 16:9 MP4' });
  });

  it('uploads only the cloud format of each platform shape of the open edit', () => {
    const jobs = export_jobs({ shapes: ['original', 'landscape', 'square'], formats: ['webm', 'mov'], versions: [{ id: 'v-other1', name: 'Other' }], upload: true });
    expect(jobs.filter((job) => job.upload).map((job) => job.id)).toEqual(['landscape:mov', 'square:mov']);
    expect(jobs.find((job) => job.id === 'original:mov')!.label).toBe('Original MOV');
  });
});

describe('file names', () => {
  it('names an export after the title and the shape', () => {
    const base = job_base_name('Demo: Q3 / Final', null);
    expect(base).toBe('Demo-Q3-Final');
    expect(job_file_name(base, SHAPES[2]!, 'mp4')).toBe('Demo-Q3-Final-9x16.mp4');
    expect(job_file_name(base, SHAPES[0]!, 'webm')).toBe('Demo-Q3-Final-edited.webm');
    expect(job_base_name('Demo', { id: 'v-a1b2c3', name: 'Short' })).toBe('Demo-Short');
  });
});

describe('size texts', () => {
  it.each([
    [0, '0 KB'],
    [400, '1 KB'],
    [999_499, '999 KB'],
    [1_000_000, '1.0 MB'],
    [9_950_000, '9.9 MB'],
    [12_600_000, '13 MB'],
    [2_345_000_000, '2.3 GB'],
  ])('%i bytes read %s', (bytes, text) => {
    expect(size_text(bytes)).toBe(text);
  });

  it('shows GIF sizes in binary units', () => {
    expect([gif_size_text(100), gif_size_text(1_048_575), gif_size_text(3 * 1_048_576)]).toEqual(['1 KB', '1024 KB', '3.0 MB']);
  });
});
