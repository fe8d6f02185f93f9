import { describe, expect, it } from 'vitest';
import { BackendFailure, FakeBackend } from '../../desktop/testing/fake_backend';
import { card_size_text, media_card_line, read_media_item } from './media_item';
import { type MediaMetadata, MediaUploadError, upload_media_file } from './media_upload';
import { add_jobs, files_taken, type UploadJob, upload_failure_text } from './upload_jobs';

const SAVED = { _id: 'm1', kind: 'video', name: 'My clip final', durationMs: 1500, width: 640, height: 360, sizeBytes: 3 };

function uploader(metadata: MediaMetadata, backend = new FakeBackend(async (name) => (name === 'media:prepareUpload' ? { uploadUrl: 'http://store.test/put/1', storageId: 's1', contentType: 'video/quicktime' } : SAVED))) {
  const puts: { url: string; type: string }[] = [];
  const progress: number[] = [];
  const deps = {
    client: backend,
    readMetadata: async () => metadata,
    put: async (url: string, _file: Blob, type: string, onProgress: (share: number) => void) => {
      puts.push({ url, type });
      onProgress(0.5);
      onProgress(1);
    },
  };
  return { backend, puts, progress, run: (file: File, kinds = ['picture', 'gif', 'video', 'audio'] as const) => upload_media_file(deps, file, kinds, (percent) => progress.push(percent)) };
}

const clip = (name = 'My_clip_final.mov', type = '') => new File([new Uint8Array(3)], name, { type });

describe('uploading one file to the shelf', () => {
  it('prepares, sends with the given type, holds at 97 % and registers the cleaned name with the metadata', async () => {
    const upload = uploader({ durationMs: 1500, width: 640, height: 360 });
    const item = await upload.run(clip());
    expect(upload.backend.mutations).toEqual([
      { name: 'media:prepareUpload', args: { contentType: 'video/quicktime', sizeBytes: 3, kinds: ['picture', 'gif', 'video', 'audio'] } },
      { name: 'media:finishUpload', args: { storageId: 's1', name: 'My clip final', kinds: ['picture', 'gif', 'video', 'audio'], durationMs: 1500, width: 640, height: 360 } },
    ]);
    expect(upload.puts).toEqual([{ url: 'http://store.test/put/1', type: 'video/quicktime' }]);
    expect(upload.progress).toEqual([0, 50, 97, 100]);
    expect(item?.id).toBe('m1');
  });

  it.each([
    ['a clip whose length never loaded', clip(), {}, "Vantorix couldn't read how long this video clip is. Try another file."],
    ['a file of another kind', new File(['%PDF'], 'notes.pdf', { type: 'application/pdf' }), {}, "This file type isn't supported. Use PNG, JPEG, WebP or GIF pictures, MP4, WebM or MOV clips, or MP3, M4A, WAV or OGG audio."],
    ['an empty picture', new File([], 'a.png', { type: 'image/png' }), {}, 'The file is empty.'],
    ['a picture too wide', new File(['x'], 'a.gif', { type: 'image/gif' }), { width: 9000, height: 100 }, 'Pictures can be up to 8192 pixels on a side.'],
  ])('refuses %s before sending anything', async (_case, file, metadata, message) => {
    const upload = uploader(metadata);
    await expect(upload.run(file)).rejects.toThrow(new MediaUploadError(message));
    expect(upload.backend.mutations).toEqual([]);
    expect(upload.puts).toEqual([]);
  });

  it('refuses a kind the caller did not ask for', async () => {
    const upload = uploader({ durationMs: 10 });
    await expect(upload.run(clip(), ['audio'] as never)).rejects.toThrow('Choose audio here.');
  });

  it('fails when the backend hands out no address, and says the backend\'s own sentence', async () => {
    const empty = uploader({ durationMs: 10 }, new FakeBackend(async () => ({ storageId: 's1' })));
    await expect(empty.run(clip())).rejects.toThrow('The upload failed. Try again.');
    expect(empty.puts).toEqual([]);
    expect(upload_failure_text(new BackendFailure('Your library is full.'))).toBe('Your library is full.');
    expect(upload_failure_text(new Error('[CONVEX] internal'))).toBe('The upload failed. Try again.');
  });
});

describe('upload jobs and cards', () => {
  it('takes the first ten files of a drop and lists the eight newest jobs first', () => {
    const twelve = Array.from({ length: 12 }, (_, index) => `f${index}`);
    const taken = files_taken(twelve);
    expect(taken).toEqual(twelve.slice(0, 10));
    const jobs = add_jobs([{ id: 0, name: 'old', state: 'done' }], taken.map((name, index): UploadJob => ({ id: index + 1, name, state: 'uploading', percent: 0 })));
    expect(jobs.map((job) => job.name)).toEqual(['f9', 'f8', 'f7', 'f6', 'f5', 'f4', 'f3', 'f2']);
  });

  it.each([
    [{ ...SAVED, durationMs: 75_000, sizeBytes: 4_404_019 }, 'Video clip · 1:15 · 640×360 · 4.2 MB'],
    [{ _id: 'a', kind: 'audio', durationMs: 2000, sizeBytes: 900 }, 'Audio · 0:02'],
    [{ _id: 'g', kind: 'gif', width: 480, height: 270, sizeBytes: 20_000_000 }, 'GIF · 480×270'],
    [{ _id: 'p', kind: 'picture', width: 10, height: 10, sizeBytes: 12_000_000 }, 'Picture · 10×10 · 11 MB'],
  ])('describes %j as %j', (entry, line) => {
    const item = read_media_item(entry);
    expect(item === null ? null : media_card_line(item)).toBe(line);
  });

  it('reads no item without an id or a known kind, and sizes cards in KB and MB', () => {
    expect([read_media_item({ kind: 'video' }), read_media_item({ _id: 'x', kind: 'document' }), read_media_item('m1')]).toEqual([null, null, null]);
    expect([card_size_text(10), card_size_text(1_048_575), card_size_text(10_485_759), card_size_text(10_485_760)]).toEqual(['1 KB', '1024 KB', '10.0 MB', '10 MB']);
  });
});
