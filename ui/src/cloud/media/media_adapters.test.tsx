// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { BackendScope } from '../../common/cloud/backend_scope';
import { signed_in_cloud } from '../../common/cloud/testing/signed_in';
import { FakeBackend } from '../../desktop/testing/fake_backend';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import type { OverlaySource } from '../../common/media/editor_media';
import { audioMediaAdapter, overlayMediaAdapter } from './media_adapters';

/** A fake backend that also keeps the arguments of every live query. */
class WatchedBackend extends FakeBackend {
  readonly watched: { readonly name: string; readonly args: Readonly<Record<string, unknown>> }[] = [];
  override watch(name: string, args: Readonly<Record<string, unknown>>, onAnswer: (answer: unknown) => void, onError: (error: unknown) => void) {
    this.watched.push({ name, args });
    return super.watch(name, args, onAnswer, onError);
  }
}

const ITEMS = [
  { _id: 'bell', kind: 'audio', name: 'Bell', url: 'https://s.test/bell.mp3', durationMs: 900 },
  { _id: 'cat', kind: 'gif', name: 'Cat', url: 'https://s.test/cat.gif', width: 200, height: 100, giphy: { pageUrl: 'https://giphy.test/cat', mp4Url: 'https://s.test/cat.mp4' } },
];

describe('the editor\'s media adapters', { timeout: 30_000 }, () => {
  it('resolves each media id once, sorted, for the video, and asks nothing without ids', async () => {
    const backend = new WatchedBackend().answer('mediaOverlays:sources', { cat: { url: 'x' } });
    const { UrlsResolver } = overlayMediaAdapter('v1');
    const answers: unknown[] = [];
    render_in_main_window(
      <BackendScope>
        <UrlsResolver mediaIds={['m2', 'm1', 'm2']} onUrls={(answer) => answers.push(answer)} />
        <UrlsResolver mediaIds={[]} onUrls={(answer) => answers.push(answer)} />
      </BackendScope>,
      { cloud: signed_in_cloud(backend) },
    );
    await waitFor(() => expect(answers).toEqual([{ cat: { url: 'x' } }]));
    expect(backend.watched).toEqual([{ name: 'mediaOverlays:sources', args: { videoId: 'v1', mediaIds: ['m1', 'm2'] } }]);
  });

  it('turns a picked GIF into an overlay source with its MP4, and ignores a sound', async () => {
    const backend = new FakeBackend().answer('media:list', ITEMS).answer('media:gifSearch', { enabled: false });
    const { Picker } = overlayMediaAdapter();
    const picked: OverlaySource[] = [];
    render_in_main_window(
      <BackendScope>
        <Picker open onOpenChange={() => undefined} onPick={(source) => picked.push(source)} kinds={['picture', 'gif', 'video', 'audio']} />
      </BackendScope>,
      { cloud: signed_in_cloud(backend) },
    );
    await userEvent.click(await screen.findByRole('button', { name: /Bell/ }));
    expect(picked).toEqual([]);
    await userEvent.click(screen.getByRole('button', { name: /Cat/ }));
    expect(picked).toEqual([{ id: 'cat', kind: 'gif', name: 'Cat', width: 200, height: 100, durationMs: null, urls: { cat: { original: 'https://s.test/cat.gif', mp4: 'https://s.test/cat.mp4' } } }]);
  });

  it('uploads a recording without a type as WAV audio with its length, and refuses one too long', async () => {
    const sent: string[] = [];
    const backend = new FakeBackend(async (name, args) => (name === 'media:prepareUpload' ? { uploadUrl: 'http://store.test/1', storageId: 's1', contentType: String(args.contentType) } : { _id: 'a1', kind: 'audio', name: String(args.name), durationMs: args.durationMs, url: 'https://s.test/a1.wav' }));
    const adapter = audioMediaAdapter(backend, { desktop: true, openMicrophoneSettings: () => undefined, put: async (_url, _file, type) => void sent.push(type) });
    expect(await adapter.saveRecording(new Blob([new Uint8Array(8)]), 4200, 'Voice_take_2.wav')).toEqual({ id: 'a1', name: 'Voice take 2', durationMs: 4200, url: 'https://s.test/a1.wav' });
    expect(sent).toEqual(['audio/wav']);
    expect(backend.mutations.map((call) => [call.name, call.args])).toEqual([
      ['media:prepareUpload', { contentType: 'audio/wav', sizeBytes: 8, kinds: ['audio'] }],
      ['media:finishUpload', { storageId: 's1', name: 'Voice take 2', kinds: ['audio'], durationMs: 4200 }],
    ]);
    await expect(adapter.saveRecording(new Blob([new Uint8Array(8)], { type: 'audio/ogg' }), 601_000)).rejects.toThrow('Audio can be up to 10 minutes long.');
  });

  it('uploads a graphic as a picture of the shelf and answers it as an overlay source', async () => {
    const backend = new FakeBackend(async (name, args) =>
      name === 'media:prepareUpload' ? { uploadUrl: 'http://store.test/2', storageId: 's2' } : { _id: 'p1', kind: 'picture', name: String(args.name), width: 640, height: 480, url: 'https://s.test/p1.png' },
    );
    const adapter = overlayMediaAdapter(undefined, undefined, { client: backend, put: async () => undefined, readMetadata: async () => ({ width: 640, height: 480 }) });
    const picture = new File([new Uint8Array(16)], 'logo_dark.png', { type: 'image/png' });
    expect(await adapter.uploadPicture!(picture)).toMatchObject({ id: 'p1', kind: 'picture', name: 'logo dark', urls: { p1: { original: 'https://s.test/p1.png' } } });
    expect(backend.mutations[0]).toMatchObject({ name: 'media:prepareUpload', args: { contentType: 'image/png', kinds: ['picture'] } });
    expect(overlayMediaAdapter().uploadPicture).toBeUndefined();
  });
});
