import { describe, expect, it } from 'vitest';
import { desktop_export_destinations, SIGN_IN_FIRST, type DestinationServices } from './export_destinations';

const PROJECT = { id: 'p1', title: 'Demo', dir: '/library/p1.vantorix', hasCloudCopy: false };

/** The core as the destinations meet it: each call written down, upload progress played back. */
function fake_core(options: { readonly signedIn?: boolean; readonly shareUrl?: unknown; readonly failSaves?: number } = {}) {
  const calls: string[] = [];
  let progress: ((payload: unknown) => void) | null = null;
  let failures = options.failSaves ?? 0;
  const services: DestinationServices = {
    saveExport: async (projectId, fileName) => {
      calls.push(`save ${projectId} ${fileName}`);
      if (failures > 0) {
        failures -= 1;
        throw new Error('File error: disk full');
      }
      return `/library/p1.vantorix/exports/${fileName}`;
    },
    saveExportToFolder: async (folder, fileName) => {
      calls.push(`save-to ${folder} ${fileName}`);
      return `${folder}/${fileName}`;
    },
    chooseExportFolder: async () => null,
    revealPath: async (path) => {
      calls.push(`reveal ${path}`);
      throw new Error('no file manager');
    },
    account: async () => ({ signedIn: options.signedIn ?? true }),
    uploadExport: async (request) => {
      calls.push(`upload ${JSON.stringify(request)}`);
      progress?.({ projectId: 'other', stage: 'video', sentBytes: 9, totalBytes: 10 });
      progress?.({ projectId: 'p1', stage: 'thumbnail', sentBytes: 1, totalBytes: 10 });
      progress?.({ projectId: 'p1', stage: 'video', sentBytes: 5, totalBytes: 0 });
      progress?.({ projectId: 'p1', stage: 'video', sentBytes: 5, totalBytes: 10 });
      return { shareUrl: options.shareUrl ?? 'https://vantorix.test/v/abc' };
    },
    setExportBusy: async () => {
      throw new Error('guard unavailable');
    },
    hideMain: async () => undefined,
    onUploadProgress: async (handler) => {
      progress = handler;
      return () => {
        calls.push('unlisten');
        progress = null;
      };
    },
    onExportCloseRequested: async () => () => undefined,
  };
  return { services, calls };
}

const video = new Blob(['mp4 bytes'], { type: 'video/mp4' });

describe('desktop export destinations', () => {
  it('saves a file once per name while the same file comes again, and again after a failed save', async () => {
    const { services, calls } = fake_core({ failSaves: 1 });
    const destinations = desktop_export_destinations(services, PROJECT);
    await expect(destinations.folder.save('Demo 16:9!.mp4', video)).rejects.toThrow('File error: disk full');
    expect(await destinations.folder.save('Demo 16:9!.mp4', video)).toBe('/library/p1.vantorix/exports/Demo-16-9-.mp4');
    expect(await destinations.folder.save('Demo 16:9!.mp4', video)).toBe('/library/p1.vantorix/exports/Demo-16-9-.mp4');
    await destinations.folder.save('Demo 16:9!.mp4', new Blob(['other render']));
    expect(calls).toEqual(['save p1 Demo-16-9-.mp4', 'save p1 Demo-16-9-.mp4', 'save p1 Demo-16-9-.mp4']);
  });

  it('uploads after saving into the project folder, with the title, progress of its own video and the link', async () => {
    const { services, calls } = fake_core();
    const destinations = desktop_export_destinations(services, PROJECT);
    await destinations.folder.save('Demo-9x16.mp4', video);
    const progress: number[] = [];
    const link = await destinations.cloud.upload({ fileName: 'Demo-9x16.mp4', blob: video, aspect: '9:16', durationMs: 2499.6, onProgress: (fraction) => progress.push(fraction) });
    expect(link).toBe('https://vantorix.test/v/abc');
    expect(progress).toEqual([0.5]);
    expect(calls).toEqual([
      'save p1 Demo-9x16.mp4',
      'upload {"id":"p1","fileName":"Demo-9x16.mp4","title":"Demo · Vertical 9:16","aspect":"9:16","durationMs":2500,"mimeType":"video/mp4"}',
      'unlisten',
    ]);
  });

  it.each([
    ['javascript:alert(1)', null],
    ['file:///etc/passwd', null],
    ['//vantorix.test/v/1', null],
    [42, null],
    ['http://vantorix.test/v/1', 'http://vantorix.test/v/1'],
  ])('opens the upload answer %j only as a web address', async (shareUrl, expected) => {
    const destinations = desktop_export_destinations(fake_core({ shareUrl }).services, PROJECT);
    expect(await destinations.cloud.upload({ fileName: 'a.mp4', blob: video, aspect: null, durationMs: 1, onProgress: () => undefined })).toBe(expected);
  });

  it('refuses to upload while signed out, before saving anything', async () => {
    const { services, calls } = fake_core({ signedIn: false });
    const destinations = desktop_export_destinations(services, PROJECT);
    await expect(destinations.cloud.upload({ fileName: 'a.mp4', blob: video, aspect: '16:9', durationMs: 1, onProgress: () => undefined })).rejects.toThrow(SIGN_IN_FIRST);
    expect(calls).toEqual([]);
  });

  it('names GIFs for the exports folder, reveals the folder by default and ignores a failing guard', async () => {
    const { services, calls } = fake_core();
    const destinations = desktop_export_destinations(services, PROJECT);
    expect(await destinations.saveGif('Demo 2s-5s.gif', new Blob(['gif']))).toBe('/library/p1.vantorix/exports/Demo-2s-5s.gif');
    expect(await destinations.saveGif('notes.txt', new Blob(['gif']))).toBe('/library/p1.vantorix/exports/recording.gif');
    destinations.folder.reveal(null);
    destinations.guard.setBusy(true);
    await Promise.resolve();
    expect(calls.slice(-1)).toEqual(['reveal /library/p1.vantorix/exports']);
  });
});
