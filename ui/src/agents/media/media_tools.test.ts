import { describe, expect, it } from 'vitest';
import { create_desktop_backend } from '../desktop_backend';
import { fake_tool_hosts, project_reply } from '../testing/fake_tool_hosts';
import { STILL_MAKING, type PollClock } from './voiceover_polling';

type Handler = (args: Record<string, unknown>) => unknown;

/** A clock that moves only when the polling sleeps. */
function test_clock(): PollClock & { slept: number } {
  const clock = { at: 0, slept: 0, now: () => clock.at, sleep: async (ms: number) => void ((clock.at += ms), (clock.slept += 1)) };
  return clock;
}

function media(calls: Record<string, Handler>, options: { signedIn?: boolean; features?: Record<string, unknown> } = {}) {
  const features = { mediaOverlays: true, aiVoiceover: true, ...options.features };
  const { core, hosts } = fake_tool_hosts(
    {
      account: () => ({ signedIn: options.signedIn ?? true }),
      get_settings: () => ({ webUrl: 'https://site.example', convexUrl: '', organizations: false }),
      get_project: ({ id }) => {
        if (id !== 'p1') throw 'That project no longer exists';
        return project_reply('p1', { durationMs: 9000, transcript: { status: 'done' } });
      },
      get_transcript: () => ({ wordTiming: 'word', segments: [{ start: 0, end: 900, text: 'Hello there.' }], words: [] }),
      media_cloud_call: ({ call, args }) => {
        const handler = calls[call as string];
        if (handler === undefined) throw `Uncaught Error: Could not find public function for '${call as string}'`;
        return handler(args as Record<string, unknown>);
      },
    },
    async () => new Response(JSON.stringify(features)),
  );
  const clock = test_clock();
  return { core, clock, backend: create_desktop_backend(hosts, clock), sent: (call: string) => core.callsOf('media_cloud_call').filter((entry) => entry.call === call).map((entry) => entry.args) };
}

const ok = (value: unknown) => ({ ok: true, value });

describe('the media tools', () => {
  it('list the shelf with the limit held to 1–200 and whether GIF search is on', async () => {
    const { backend, sent } = media({
      list: () => ok([{ _id: 'm1', kind: 'gif', name: 'Party', giphy: { id: 'g', title: 'Party', pageUrl: 'https://giphy.example/g', username: 'u' } }]),
      gifStatus: () => ok({ enabled: true }),
    });
    const reply = (await backend.mediaList({ limit: 500, search: '  party ' })) as { media: Record<string, unknown>[]; gifSearch: boolean };
    expect(reply.gifSearch).toBe(true);
    expect(reply.media[0]).toMatchObject({ id: 'm1', kind: 'gif', usedIn: 0, mine: true, giphy: { attribution: 'Powered by GIPHY' } });
    await backend.mediaList({});
    expect(sent('list')).toEqual([{ view: 'all', search: 'party', limit: 200 }, { view: 'all', limit: 100 }]);
  });

  it.each([
    ['mediaList', { kind: 'document' }, 'kind must be one of picture, gif, video, audio.'],
    ['mediaList', { view: 'mine' }, 'view must be all, recent or inUse.'],
    ['mediaUploadUrl', { sizeBytes: 10 }, 'contentType is required, for example image/png or video/mp4.'],
    ['mediaUploadUrl', { contentType: 'image/png', sizeBytes: Number.NaN }, "sizeBytes is required: the file's exact size in bytes."],
    ['mediaFinishUpload', { storageId: '  ' }, 'storageId is required: the one media_upload_url returned.'],
    ['mediaSearchGifs', { offset: -1 }, 'offset must be 0 or more.'],
    ['voiceoverGenerate', {}, 'Give a script (the text to read), or a videoId to read its transcript (optionally startMs and endMs).'],
    ['voiceoverGenerate', { script: '   ' }, 'The script is empty.'],
    ['voiceoverGenerate', { script: 'x'.repeat(12001) }, 'A script can be up to 12,000 characters. Split it into parts.'],
    ['voiceoverGenerate', { videoId: 'p1', startMs: 5000, endMs: 5000 }, 'endMs must be after startMs.'],
    ['voiceoverGenerate', { videoId: 'p9' }, 'Video not found: p9. Use list_videos to see the projects on this computer.'],
    ['voiceoverGenerate', { script: 'Hi.', provider: 'openai' }, 'provider must be one of: xai, elevenlabs.'],
    ['voiceoverGenerate', { script: 'Hi.', voice: 'a b' }, 'voice must be a voice id from voiceover_list_voices.'],
    ['voiceoverGenerate', { script: 'Hi.', speed: 2 }, 'speed must be from 0.75 to 1.5.'],
    ['voiceoverRegenerate', { jobId: 'j1', lineIndex: 1.5 }, "lineIndex is required: the line's index (from 0) in voiceover_status."],
  ] as const)('%s refuses %j before any request', async (operation, args, message) => {
    const { backend, core } = media({});
    await expect((backend[operation] as (args: unknown) => Promise<unknown>)(args)).rejects.toThrow(message);
    expect(core.callsOf('media_cloud_call')).toEqual([]);
  });

  it.each([
    ['signed out', { signedIn: false }, 'Vantorix Desktop is not signed in to Vantorix. The media shelf lives on your Vantorix account: ask the owner to sign in under Settings → Vantorix account, then try again.'],
    ['a site without the shelf', { features: { mediaOverlays: false } }, "The media shelf is not turned on for your Vantorix site (NEXT_PUBLIC_FEATURE_MEDIA_OVERLAYS). Ask the site's admin."],
  ])('says what to do when %s', async (_case, options, message) => {
    const { backend } = media({ list: () => ok([]) }, options);
    await expect(backend.mediaList({})).rejects.toThrow(message);
  });

  it('reads backend refusals and missing functions as sentences', async () => {
    const { backend } = media({ prepareUpload: () => ({ ok: false, error: { message: 'Pictures can be up to 20 MB.' } }), finishUpload: () => ({ ok: false, error: 42 }) });
    await expect(backend.mediaUploadUrl({ contentType: 'image/png', sizeBytes: 1.4 })).rejects.toThrow('Pictures can be up to 20 MB.');
    await expect(backend.mediaFinishUpload({ storageId: 's' })).rejects.toThrow('Vantorix could not complete the request.');
    await expect(backend.mediaSearchGifs({})).rejects.toThrow('Your Vantorix site does not have the media shelf yet. It needs the update that adds it.');
  });

  it('answers an upload address with its method, header and the limits, the size rounded', async () => {
    const { backend, sent } = media({ prepareUpload: () => ok({ uploadUrl: 'https://store.example/u', storageId: 's1', contentType: 'image/png' }) });
    const reply = (await backend.mediaUploadUrl({ contentType: ' image/png ', sizeBytes: 1.4 })) as Record<string, unknown>;
    expect(sent('prepareUpload')).toEqual([{ contentType: 'image/png', sizeBytes: 1 }]);
    expect(reply).toMatchObject({ method: 'PUT', headers: { 'Content-Type': 'image/png' }, limits: { video: { maxDurationMs: 180000 } } });
  });
});

describe('the voiceover tools', () => {
  it('refuse while the site has voiceover off', async () => {
    const { backend } = media({}, { features: { aiVoiceover: false } });
    await expect(backend.voiceoverVoices()).rejects.toThrow(/^AI voiceover is not turned on for your Vantorix site\./);
  });

  it('read the transcript of a local project, send its id, and poll the job until it is done', async () => {
    let reads = 0;
    const { backend, sent, clock } = media({
      voiceoverGenerate: () => ok({ jobId: 'j1' }),
      voiceoverJob: () => ok({ jobId: 'j1', status: (reads += 1) < 3 ? 'running' : 'done', lines: [] }),
    });
    const job = await backend.voiceoverGenerate({ videoId: 'p1', script: 'Hello there. Bye.' });
    expect(job).toMatchObject({ status: 'done' });
    expect(clock.slept).toBe(2);
    expect(sent('voiceoverGenerate')).toEqual([{ source: { kind: 'script', text: 'Hello there. Bye.' }, localProjectId: 'p1' }]);
    await backend.voiceoverGenerate({ videoId: 'p1', startMs: 0, endMs: 800 });
    expect(sent('voiceoverGenerate')[1]).toEqual({ source: { kind: 'transcript', segments: [{ start: 0, end: 900, text: 'Hello there.' }], startMs: 0, endMs: 800 }, localProjectId: 'p1' });
  });

  it('stop polling after 20 s with a note, and wait for one line when regenerating', async () => {
    const { backend, clock } = media({
      voiceoverGenerate: () => ok({ jobId: 'j1' }),
      voiceoverRegenerate: () => ok({ jobId: 'j1' }),
      voiceoverJob: () => ok({ jobId: 'j1', status: 'running', lines: [{ index: 0, status: 'done' }, { index: 1, status: 'running' }] }),
    });
    expect(await backend.voiceoverGenerate({ script: 'Hi.' })).toMatchObject({ status: 'running', note: STILL_MAKING });
    expect(clock.now()).toBe(20_000);
    expect(await backend.voiceoverRegenerate({ jobId: 'j1', lineIndex: 0 })).not.toHaveProperty('note');
  });

  it('says a job is not found, and lists the recent ones without a job id', async () => {
    const { backend, sent } = media({ voiceoverJob: () => ok(null), voiceoverRecent: () => ok([{ jobId: 'j9' }]) });
    await expect(backend.voiceoverStatus({ jobId: 'j1' })).rejects.toThrow('Voiceover not found. It may have been made in another library.');
    expect(await backend.voiceoverStatus({})).toEqual({ jobs: [{ jobId: 'j9' }] });
    expect(sent('voiceoverRecent')).toEqual([{ limit: 10 }]);
  });
});
