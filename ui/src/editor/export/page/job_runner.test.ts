import { describe, expect, it } from 'vitest';
import { export_jobs } from './export_jobs';
import { ExportQueue } from './export_queue';
import { make_job_runner } from './job_runner';

describe('export job runner', () => {
  it('retries a failed upload without rendering or saving again', async () => {
    const calls: string[] = [];
    let uploads = 0;
    const runner = make_job_runner({
      baseName: () => 'Demo',
      render: async (job) => {
        calls.push(`render ${job.id}`);
        return { blob: new Blob(['x'], { type: 'video/mp4' }), extension: 'mp4', fallbackReason: 'Recorded in real time.' };
      },
      save: async (fileName) => {
        calls.push(`save ${fileName}`);
        return `/exports/${fileName}`;
      },
      upload: async (_job, fileName) => {
        uploads += 1;
        calls.push(`upload ${fileName}`);
        if (uploads === 1) throw new Error('Sign in to Vantorix with Share first, then retry this format.');
        return 'https://example.test/v/1';
      },
    });
    const queue = new ExportQueue(runner, () => false);
    queue.start(export_jobs({ shapes: ['vertical'], formats: ['mp4'], versions: [], upload: true }));
    await queue.idle();
    expect(queue.snapshot[0]!.state).toEqual({ kind: 'failed', error: 'Sign in to Vantorix with Share first, then retry this format.' });
    queue.retry('vertical:mp4');
    await queue.idle();
    expect(calls).toEqual(['render vertical:mp4', 'save Demo-9x16.mp4', 'upload Demo-9x16.mp4', 'upload Demo-9x16.mp4']);
    expect(queue.snapshot[0]!.state).toMatchObject({
      kind: 'done',
      result: { fileName: 'Demo-9x16.mp4', savedPath: '/exports/Demo-9x16.mp4', link: 'https://example.test/v/1', note: 'Recorded in real time.' },
    });
  });

  it('names the file by the extension the render came back with', async () => {
    const runner = make_job_runner({
      baseName: () => 'Demo',
      render: async () => ({ blob: new Blob(['x']), extension: 'webm' }),
      save: async (fileName) => fileName,
      upload: null,
    });
    const queue = new ExportQueue(runner, () => false);
    queue.start(export_jobs({ shapes: ['original'], formats: ['mp4'], versions: [], upload: false }));
    await queue.idle();
    expect(queue.snapshot[0]!.state).toMatchObject({ kind: 'done', result: { fileName: 'Demo-edited.webm' } });
  });
});
