import { afterEach, describe, expect, it, vi } from 'vitest';
import { TITLE_THEME_IDS } from '../../edit_model/state/edit_state_types';
import { create_desktop_backend } from '../desktop_backend';
import type { AgentRenderer } from '../hosts/agent_render';
import { fake_tool_hosts, project_reply } from '../testing/fake_tool_hosts';
import { RENDER_AND_SHARE_TOOLS, THEME_TOOLS } from './publish_tools';

const TOOLS = [...THEME_TOOLS, ...RENDER_AND_SHARE_TOOLS];
const CLOUD = { videoId: 'c1', shareUrl: 'https://app.example/v/c1', editRevision: 3 };

/** A project "p" on a fake core that stores thumbnails and publishes as the library would. */
function studio(fields: Record<string, unknown> = {}, options: { signedIn?: boolean; renderForAgent?: AgentRenderer; upload?: () => unknown } = {}) {
  let project: Record<string, any> = project_reply('p', { durationMs: 10_000, ...fields });
  const { core, hosts, notices } = fake_tool_hosts(
    {
      get_project: () => project,
      show_main: () => null,
      write_project_file: (_body) => {
        project = { ...project, files: { ...project.files, thumbnail: 'thumbnail.jpg' } };
        return project;
      },
      upload_cloud_thumbnail: options.upload ?? (() => null),
      account: () => ({ signedIn: options.signedIn ?? true }),
      begin_publish: ({ editRevision }) => {
        project = { ...project, publishStatus: 'rendering', publishingRevision: editRevision };
        return project;
      },
      finish_publish: () => {
        project = { ...project, publishStatus: 'ready', published: { file: 'published.mp4', editRevision: project.editRevision, durationMs: 1, sizeBytes: 1 } };
        return project;
      },
      fail_publish: ({ message }) => {
        project = { ...project, publishStatus: 'error', publishError: message };
        return project;
      },
      get_caption_track: () => {
        throw 'No captions';
      },
      upload_published: ({ options: upload }) => {
        const { makePublic } = upload as { makePublic: boolean };
        project = { ...project, cloud: { videoId: 'c9', shareUrl: makePublic ? 'https://app.example/v/c9' : 'https://app.example/library/c9', editRevision: project.editRevision } };
        return project;
      },
    },
    undefined,
    { ...(options.renderForAgent === undefined ? {} : { renderForAgent: options.renderForAgent }) },
  );
  const backend = create_desktop_backend(hosts);
  const call = (name: string, args: Record<string, unknown> = {}) => TOOLS.find((tool) => tool.name === name)!.call(backend, { videoId: 'p', ...args });
  return { core, call, notices, project: () => project };
}

describe('list_title_themes', () => {
  it("tells agents every theme with the agents' own words for auto and usage", async () => {
    const list = (await studio().call('list_title_themes')) as Record<string, any>;
    expect(Object.keys(list)).toEqual(['defaultTheme', 'layouts', 'maxSubtitleChars', 'themes', 'auto', 'usage']);
    expect(list.themes.map((theme: { id: string }) => theme.id)).toEqual([...TITLE_THEME_IDS]);
    expect(list.auto.description).toMatch(/^Let Vantorix choose, as the editor's Auto does: set_thumbnail looks at the frame/);
    expect(list.usage).toMatch(/^Pass an id as `theme` to upsert_text/);
  });
});

describe('set_thumbnail', () => {
  it.each([
    [600, 150],
    [10_000, 2000],
    [100, 50],
  ])('draws a %i ms recording at %i ms by default', async (durationMs, frameMs) => {
    const { call } = studio({ durationMs });
    expect(await call('set_thumbnail')).toMatchObject({ frameMs, theme: 'classic', requestedTheme: 'classic', title: 'p' });
  });

  it('draws the saved theme, stores thumbnail.jpg and updates the cloud copy of Main', async () => {
    const { call, core } = studio({ cloud: CLOUD, editState: { titleThemes: { title: 'bold', thumbnail: 'auto', linked: true } } });
    const reply = (await call('set_thumbnail', { title: '  Launch  ', subtitle: '  ', frameMs: 1234.4 })) as Record<string, unknown>;
    expect(reply).toEqual({
      videoId: 'p',
      versionId: 'main',
      versionName: 'Main',
      isDefaultVersion: true,
      status: 'done',
      theme: 'bold',
      requestedTheme: 'auto',
      title: 'Launch',
      frameMs: 1234,
      thumbnail: 'thumbnail.jpg',
      cloud: 'updated',
      note: "Saved as the project's thumbnail and updated on Vantorix.",
    });
    expect(Object.keys(reply)).toContain('requestedTheme');
    expect(core.headersOf('write_project_file')).toEqual([{ 'x-project-id': 'p', 'x-file-name': 'thumbnail.jpg' }]);
    expect(core.callsOf('upload_cloud_thumbnail')).toEqual([{ id: 'p' }]);
  });

  it.each([
    ['a version', { versionId: 'v-1' }, {}, 'not-uploaded', "Saved as the project's thumbnail on this computer."],
    ['signed out', {}, { signedIn: false }, 'signed-out', "Saved as the project's thumbnail on this computer."],
  ])('leaves the cloud copy alone for %s', async (_what, args, options, cloud, note) => {
    const { call, core } = studio({ cloud: CLOUD, versions: [{ id: 'v-1', name: 'Short', kind: 'version', editRevision: 1 }] }, options);
    expect(await call('set_thumbnail', args)).toMatchObject({ cloud, note });
    expect(core.callsOf('upload_cloud_thumbnail')).toEqual([]);
  });

  it('keeps the thumbnail when the cloud copy cannot follow, and says why', async () => {
    const { call } = studio({ cloud: CLOUD }, { upload: () => Promise.reject('The server is busy') });
    expect(await call('set_thumbnail')).toMatchObject({ cloud: 'failed', cloudError: 'The server is busy', thumbnail: 'thumbnail.jpg' });
  });

  const refusals: [Record<string, unknown>, string][] = [
    [{ theme: 'neon' }, `theme must be one of: ${[...TITLE_THEME_IDS, 'auto'].join(', ')}. list_title_themes describes them.`],
    [{ title: '   ' }, 'title must be non-empty text'],
    [{ title: 7 }, 'title must be non-empty text'],
    [{ title: 'x'.repeat(201) }, 'title can be at most 200 characters'],
    [{ subtitle: 5 }, 'subtitle must be text'],
    [{ subtitle: 'y'.repeat(121) }, 'subtitle can be at most 120 characters'],
    [{ frameMs: -1 }, 'frameMs must be a number of milliseconds, 0 or more'],
    [{ frameMs: '10' }, 'frameMs must be a number of milliseconds, 0 or more'],
    [{ frameMs: 10_000.6 }, 'frameMs 10001 is past the end of the recording (10000 ms)'],
    [{ versionId: 'v-x' }, "Version not found: v-x. list_versions lists this project's versions."],
  ];
  it.each(refusals)('refuses %j before drawing or writing', async (args, sentence) => {
    const { call, core } = studio();
    await expect(call('set_thumbnail', args)).rejects.toThrow(sentence);
    expect(core.calls.map((c) => c.command).filter((c) => c !== 'get_project')).toEqual([]);
  });
});

describe('request_export and get_export_status', () => {
  afterEach(() => vi.useRealTimers());

  it('renders once, answers queued while it runs and current once it is published', async () => {
    let finish: (() => void) | null = null;
    const renderer: AgentRenderer = (job, _signal, onProgress) =>
      new Promise((resolve) => {
        onProgress(0.5);
        finish = () => resolve({ blob: new Blob([job.project.id], { type: 'video/mp4' }) });
      });
    const { call, core, notices } = studio(
      { durationMs: 10_000, editRevision: 4, editState: { cuts: [{ id: 'c', startMs: 1000, endMs: 3000 }], audio: { muted: false, gain: 1 } } },
      { renderForAgent: renderer },
    );
    const first = (await call('request_export', { preset: '720p', format: 'webm' })) as Record<string, unknown>;
    expect(first).toMatchObject({ status: 'rendering', editRevision: 4, alreadyQueued: false });
    expect(first.note).toMatch(/^Vantorix renders in real time in its window/);
    expect(core.callsOf('begin_publish')).toEqual([{ id: 'p', editRevision: 4, versionId: null }]);
    await vi.waitFor(() => expect(finish).not.toBeNull());
    expect(await call('request_export')).toMatchObject({ status: 'rendering', editRevision: 4, alreadyQueued: true });
    expect(await call('get_export_status')).toMatchObject({ editRevision: 4, published: { status: 'rendering', renderingRevision: 4, current: false } });

    finish!();
    await vi.waitFor(() => expect(core.headersOf('finish_publish')).toHaveLength(1));
    expect(core.headersOf('finish_publish')[0]).toMatchObject({
      'x-project-id': 'p',
      'x-edit-revision': '4',
      'x-duration-ms': '8000',
      'x-audio-ranges': JSON.stringify([{ startMs: 0, endMs: 1000 }, { startMs: 3000, endMs: 10_000 }]),
    });
    expect(await call('request_export')).toMatchObject({ status: 'ready', editRevision: 4, alreadyCurrent: true });
    expect(core.callsOf('begin_publish')).toHaveLength(1);
    await vi.waitFor(() => expect(notices).toEqual(['Rendering for an AI agent — p: keep this window visible until it finishes.', 'Published video is ready — p']));
  });

  it('records a render that stops reporting progress as stalled', async () => {
    vi.useFakeTimers();
    const renderer: AgentRenderer = (_job, signal) => new Promise((_resolve, reject) => signal.addEventListener('abort', () => reject(new Error('aborted'))));
    const { call, core } = studio({}, { renderForAgent: renderer });
    await call('request_export');
    await vi.advanceTimersByTimeAsync(59_999);
    expect(core.callsOf('fail_publish')).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(core.callsOf('fail_publish')).toEqual([
      { id: 'p', editRevision: 3, message: 'Rendering stalled. Keep the Vantorix window visible while it renders, then try again.', versionId: null },
    ]);
    expect(await call('get_export_status')).toMatchObject({ published: { status: 'error', error: expect.stringMatching(/^Rendering stalled/) } });
  });

  it("records a failed render with the renderer's sentence, and answers a project still importing", async () => {
    const { call, core } = studio({}, { renderForAgent: async () => Promise.reject(new Error('The encoder ran out of memory')) });
    await call('request_export');
    await vi.waitFor(() => expect(core.callsOf('fail_publish')).toHaveLength(1));
    expect(core.callsOf('fail_publish')[0]!.message).toBe('The encoder ran out of memory');
    const importing = studio({ status: 'importing' });
    await expect(importing.call('request_export')).rejects.toThrow('This project is still being recorded or imported. Try again when it is ready.');
    expect(await importing.call('get_export_status')).toMatchObject({ videoId: 'p', editRevision: 3 });
  });
});

describe('share_video', () => {
  const published = { file: 'published.mp4', editRevision: 3, durationMs: 1, sizeBytes: 1 };
  const refusals: [string, Record<string, unknown>, Record<string, unknown>, boolean, string][] = [
    ['a visibility of another kind', {}, { visibility: 'unlisted' }, true, 'visibility must be public or private'],
    ['a version, before the published file is looked at', {}, { visibility: 'public', versionId: 'v-1' }, true, 'A version gets its own link on Vantorix'],
    ['no published file', {}, { visibility: 'public' }, true, 'Publish the video first: call request_export'],
    ['an older published file', { published: { ...published, editRevision: 2 } }, { visibility: 'public' }, true, 'The published video is from revision 2 but the project is at revision 3. Call request_export to render the latest edit first.'],
    ['signed out', { published }, { visibility: 'private' }, false, 'Vantorix Desktop is not signed in. Ask the owner to sign in under Settings → Vantorix account, then try again.'],
  ];
  it.each(refusals)('refuses %s without uploading', async (_what, fields, args, signedIn, sentence) => {
    const { call, core } = studio(fields, { signedIn });
    await expect(call('share_video', args)).rejects.toThrow(sentence);
    expect(core.callsOf('upload_published')).toEqual([]);
  });

  it('answers an upload already public as shared, and uploads again to make it private', async () => {
    const { call, core } = studio({ published, cloud: CLOUD });
    expect(await call('share_video', { visibility: 'public' })).toEqual({ videoId: 'p', cloudVideoId: 'c1', shareUrl: CLOUD.shareUrl, visibility: 'public', alreadyShared: true });
    expect(core.callsOf('upload_published')).toEqual([]);
    expect(await call('share_video', { visibility: 'private' })).toEqual({
      videoId: 'p',
      cloudVideoId: 'c9',
      shareUrl: 'https://app.example/library/c9',
      visibility: 'private',
      alreadyShared: false,
    });
    expect(core.callsOf('upload_published')).toEqual([{ options: { id: 'p', makePublic: false } }]);
  });
});
