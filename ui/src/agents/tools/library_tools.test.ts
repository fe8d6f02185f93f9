import { describe, expect, it } from 'vitest';
import type { CommandHandler } from '../../desktop/testing/fake_core';
import { create_desktop_backend } from '../desktop_backend';
import { fake_tool_hosts, project_reply } from '../testing/fake_tool_hosts';
import { CORE_READING_TOOLS, CORE_RENAMING_TOOLS, SCREENSHOT_TOOLS } from './library_tools';

const TOOLS = [...CORE_READING_TOOLS, ...CORE_RENAMING_TOOLS, ...SCREENSHOT_TOOLS];

const shot = (fileName: string, createdAt: number, extra: Record<string, unknown> = {}) => ({
  path: `/Videos/Vantorix/Screenshots/${fileName}`,
  fileName,
  title: fileName.replace(/\.png$/, ''),
  createdAt,
  sizeBytes: 100,
  width: 800,
  height: 600,
  edited: false,
  ...extra,
});

const PROJECTS = [
  project_reply('clip-10', { title: 'Clip 10', createdAt: 30, sizeBytes: 5 }),
  project_reply('clip-2', { title: 'Clip 2', createdAt: 20, sizeBytes: 50, cloud: { videoId: 'c2', shareUrl: 'https://app.example/v/c2', editRevision: 3 } }),
  project_reply('imported', { title: 'From the web', createdAt: 10, sizeBytes: 500, origin: { kind: 'cloud', videoId: 'w1' } }),
  project_reply('live', { title: 'Recording now', createdAt: 40, status: 'recording' }),
];
const SHOTS = [shot('Board.png', 25), shot('clip 3.png', 5, { shareUrl: 'https://app.example/s/1' })];

function library(extra: Record<string, CommandHandler> = {}, files: Record<string, unknown> = {}) {
  const projects = new Map<string, Record<string, unknown>>(PROJECTS.map((project) => [project.id as string, project]));
  const { core, hosts } = fake_tool_hosts(
    {
      list_projects: () => [...projects.values()],
      list_screenshots: () => SHOTS,
      get_project: ({ id }) => {
        const project = projects.get(id as string);
        if (project === undefined) throw 'That project no longer exists';
        return project;
      },
      rename_project: ({ id, title }) => ({ ...projects.get(id as string), title }),
      rename_screenshot: ({ path, title }) => ({ ...SHOTS.find((s) => s.path === path), path: `/Videos/Vantorix/Screenshots/${title}.png`, fileName: `${title}.png`, title }),
      delete_screenshot: () => null,
      get_transcript: () => {
        throw 'No transcript';
      },
      ...extra,
    },
    undefined,
    { projectFiles: files },
  );
  const backend = create_desktop_backend(hosts);
  const call = (name: string, args: Record<string, unknown> = {}) => TOOLS.find((tool) => tool.name === name)!.call(backend, args);
  const add = (project: Record<string, unknown>) => projects.set(project.id as string, project);
  return { core, call, add };
}

const ids = (reply: unknown) => (reply as { kind: string; videoId?: string; screenshotId?: string }[]).map((entry) => entry.videoId ?? entry.screenshotId);

describe('the listing tools', () => {
  const rows: [string, string, Record<string, unknown>, string[]][] = [
    ['projects only, newest first, none still recording', 'list_videos', {}, ['clip-10', 'clip-2', 'imported']],
    ['everything by name, numbers as numbers', 'list_videos', { type: 'all', sort: 'name' }, ['Board.png', 'clip-2', 'clip 3.png', 'clip-10', 'imported']],
    ['uploaded, cloud imports included', 'list_videos', { location: 'uploaded', sort: 'oldest' }, ['imported', 'clip-2']],
    ['local screenshots', 'list_videos', { type: 'images', location: 'local' }, ['Board.png']],
    ['a query without case, then the limit', 'list_videos', { type: 'all', query: '  CLIP ', sort: 'largest', limit: 2 }, ['clip 3.png', 'clip-2']],
    ['screenshots, smallest first with ties newest first', 'list_screenshots', { sort: 'smallest', type: 'videos' }, ['Board.png', 'clip 3.png']],
    ['nulls as defaults, an empty query as none', 'list_videos', { type: null, sort: null, query: '   ' }, ['clip-10', 'clip-2', 'imported']],
  ];
  it.each(rows)('list %s', async (_what, name, args, expected) => {
    expect(ids(await library().call(name, args))).toEqual(expected);
  });

  it('summarise a project and a screenshot with the keys in the agreed order', async () => {
    const [board] = (await library().call('list_screenshots', { query: 'board' })) as Record<string, unknown>[];
    expect(board).toEqual({
      kind: 'image',
      screenshotId: 'Board.png',
      path: '/Videos/Vantorix/Screenshots/Board.png',
      title: 'Board',
      width: 800,
      height: 600,
      sizeBytes: 100,
      createdAt: 25,
      annotated: false,
      uploaded: false,
      shareUrl: null,
    });
    const [imported] = (await library().call('list_videos', { query: 'web' })) as Record<string, unknown>[];
    // Imported from the cloud passes the uploaded filter, but it has no cloud copy of its own.
    expect(imported).toMatchObject({ videoId: 'imported', uploaded: false, cloud: null });
    expect(Object.keys(imported!)).toEqual([
      'kind', 'videoId', 'title', 'status', 'durationMs', 'sizeBytes', 'mode', 'layers', 'transcriptStatus', 'editRevision', 'uploaded', 'published', 'cloud', 'createdAt', 'updatedAt',
    ]);
    const [shared] = (await library().call('list_videos', { query: 'clip 2' })) as Record<string, unknown>[];
    expect(shared).toMatchObject({ uploaded: true, cloud: { videoId: 'c2', shareUrl: 'https://app.example/v/c2', editRevision: 3, current: true }, transcriptStatus: 'none' });
    expect(shared!.published).toEqual({ status: 'none', editRevision: null, current: false, renderingRevision: null, error: null, durationMs: null, sizeBytes: null, mimeType: null });
  });

  const refusals: [Record<string, unknown>, string][] = [
    [{ limit: 0 }, 'limit must be a whole number from 1 to 500.'],
    [{ limit: 501 }, 'limit must be a whole number from 1 to 500.'],
    [{ limit: 2.5 }, 'limit must be a whole number from 1 to 500.'],
    [{ limit: '3' }, 'limit must be a whole number from 1 to 500.'],
    [{ sort: 'size' }, 'sort must be one of newest, oldest, largest, smallest, name.'],
    [{ type: 'movies' }, 'type must be one of all, videos, images.'],
    [{ location: 7 }, 'location must be one of all, local, uploaded.'],
    [{ query: 5 }, 'query must be a string.'],
    [{ query: '😀'.repeat(201) }, 'query can be up to 200 characters.'],
  ];
  it.each(refusals)('refuse %j before listing anything', async (args, sentence) => {
    const { core, call } = library();
    await expect(call('list_videos', args)).rejects.toThrow(sentence);
    expect(core.calls).toEqual([]);
  });

  it('take a query of exactly 200 characters, counted as code points', async () => {
    expect(await library().call('list_videos', { query: '😀'.repeat(200) })).toEqual([]);
  });
});

const CURSOR = {
  clicks: [
    ...Array.from({ length: 250 }, (_, i) => ({ tMs: 100 + i * 30, x: 0.5, y: 0.5, button: 'left' })),
    { tMs: 50, x: 0.2, y: 0.2, button: 'right' },
  ],
};

describe('get_video', () => {
  it('builds the first edit of a project never opened in the editor from its logs', async () => {
    const { call, add } = library({}, { '/library/fresh/cursor.json': CURSOR });
    add(project_reply('fresh', { durationMs: 20_000, files: { screen: 'screen.mp4', cursor: 'cursor.json' }, pausedRanges: [[1000, 1050], [12_000, 12_400]] }));
    const video = (await call('get_video', { videoId: 'fresh' })) as Record<string, any>;
    expect(video.editState.interactions.clicks).toHaveLength(200);
    expect(video.editState.interactions.clicks[0]).toEqual({ id: 'click-1', startMs: 100, endMs: 800, x: 0.5, y: 0.5, color: '#2563eb', size: 48 });
    expect(video.editState.cuts).toEqual([{ id: 'pause-1', startMs: 12_000, endMs: 12_400 }]);
    expect(video.zoomEffects.length).toBeGreaterThan(0);
    expect(video.editedDurationMs).toBe(19_600);
    expect(video.timeline.keptRanges).toEqual([
      { startMs: 0, endMs: 12_000, editedStartMs: 0, editedEndMs: 12_000 },
      { startMs: 12_400, endMs: 20_000, editedStartMs: 12_000, editedEndMs: 19_600 },
    ]);
    expect(Object.keys(video)).toEqual([
      'videoId', 'versionId', 'versionName', 'isDefaultVersion', 'versionCount', 'title', 'durationMs', 'editedDurationMs', 'width', 'height', 'mode', 'layers',
      'editRevision', 'editState', 'zoomEffects', 'timeline', 'transcript', 'graphicAssets', 'published', 'cloud',
    ]);
    expect(video.transcript).toEqual({ status: 'none', wordTiming: 'none', wordCount: 0 });
  });

  it("answers a version with its own edit, zooms, title, revision and published file", async () => {
    const { call, add } = library();
    const version = {
      id: 'v-1', name: 'Short', kind: 'clip', order: 1, editRevision: 7, title: 'Short title',
      editState: { trim: { startMs: 1000, endMs: 3000 } }, zoomEffects: [{ id: 'z', startMs: 1000, endMs: 2000, x: 0.5, y: 0.5, scale: 2 }],
      published: { file: 'published-v-1.mp4', editRevision: 7, durationMs: 2000, sizeBytes: 9, mimeType: 'video/mp4' },
    };
    add(project_reply('versioned', { durationMs: 5000, editState: { cuts: [] }, zoomEffects: [], versions: [version], defaultVersionId: 'v-1', mainVersionName: 'Original' }));
    const video = (await call('get_video', { videoId: 'versioned', versionId: 'v-1' })) as Record<string, any>;
    expect(video).toMatchObject({ versionId: 'v-1', versionName: 'Short', isDefaultVersion: true, versionCount: 2, title: 'Short title', editRevision: 7, editedDurationMs: 2000 });
    expect(video.zoomEffects).toEqual(version.zoomEffects);
    expect(video.published).toMatchObject({ status: 'ready', editRevision: 7, current: true, mimeType: 'video/mp4' });
    const main = (await call('get_video', { videoId: 'versioned', versionId: 'main' })) as Record<string, any>;
    expect(main).toMatchObject({ versionId: 'main', versionName: 'Original', isDefaultVersion: false, editedDurationMs: 5000, zoomEffects: [] });
  });

  const refused: [string, Record<string, unknown>, unknown, string][] = [
    ['unknown', {}, 'gone', 'Project not found: gone. list_videos lists the projects on this computer.'],
    ['failed with a reason', { status: 'failed', failure: 'disk full' }, 'p', 'This project could not be recorded or imported: disk full'],
    ['failed without one', { status: 'failed' }, 'p', 'This project could not be recorded or imported: unknown error'],
    ['still importing', { status: 'importing' }, 'p', 'This project is still being recorded or imported. Try again when it is ready.'],
    ['without a screen file', { files: { camera: 'camera.webm' } }, 'p', 'This project has no screen video'],
    ['of an unreadable length', { durationMs: 0, files: { screen: 'broken.mp4' } }, 'p', 'The recording file could not be read'],
  ];
  it.each(refused)('refuses a project %s', async (_what, fields, videoId, sentence) => {
    const { call, add } = library();
    add(project_reply('p', fields));
    await expect(call('get_video', { videoId })).rejects.toThrow(sentence);
  });

  it('probes the length of a project that has none and refuses an unknown version', async () => {
    const { call, add } = library();
    add(project_reply('p', { durationMs: 0 }));
    expect(await call('get_video', { videoId: 'p' })).toMatchObject({ durationMs: 1235 });
    await expect(call('get_video', { videoId: 'p', versionId: 'v-x' })).rejects.toThrow("Version not found: v-x. list_versions lists this project's versions.");
  });
});

const TRANSCRIPT = {
  engine: 'whisper-base',
  language: 'en',
  wordTiming: 'word',
  durationMs: 10_000,
  segments: [
    { start: 0, end: 3000, text: ' one two three ' },
    { start: 3000, end: 10_000, text: 'four five' },
  ],
  words: [
    { word: 'one', start: 0, end: 1000 },
    { word: 'two', start: 1000, end: 2000 },
    { word: 'three', start: 2000, end: 3000 },
    { word: 'four', start: 3000, end: 4000 },
    { word: 'five', start: 4000, end: 5000 },
  ],
};

describe('get_transcript', () => {
  function transcribed(file: unknown = TRANSCRIPT, transcript: unknown = { status: 'done' }) {
    const tools = library({ get_transcript: () => file });
    // Trim starts 600 ms into "one" (less than half of it kept); a cut covers exactly half of "three".
    tools.add(project_reply('t', { durationMs: 10_000, transcript, editState: { trim: { startMs: 600, endMs: 10_000 }, cuts: [{ id: 'c', startMs: 2500, endMs: 3400 }] } }));
    return tools;
  }

  it('states each word from the edit and pages through the window', async () => {
    const { call } = transcribed();
    const all = (await call('get_transcript', { videoId: 't', limit: 5000 })) as Record<string, any>;
    expect(all.words.map((w: { text: string; state: string }) => `${w.text}:${w.state}`)).toEqual(['one:trimmed', 'two:kept', 'three:cut', 'four:kept', 'five:kept']);
    expect(all).toMatchObject({ status: 'done', language: 'en', wordTiming: 'word', totalWords: 5, matchingWords: 5, offset: 0, nextOffset: null });

    const page = (await call('get_transcript', { videoId: 't', fromMs: 1500, toMs: 4500, offset: 1.9, limit: 1 })) as Record<string, any>;
    expect(page.words).toEqual([{ index: 2, text: 'three', startMs: 2000, endMs: 3000, state: 'cut' }]);
    expect(page).toMatchObject({ matchingWords: 4, offset: 1, nextOffset: 2, segments: [{ startMs: 0, endMs: 3000, text: 'one two three' }] });
    expect(Object.keys(page)).toEqual([
      'videoId', 'versionId', 'versionName', 'isDefaultVersion', 'status', 'language', 'wordTiming', 'totalWords', 'matchingWords', 'offset', 'nextOffset', 'words', 'segments',
    ]);
  });

  it('caps a page at 2000 words and says where the next begins', async () => {
    const words = Array.from({ length: 2500 }, (_, i) => ({ word: `w${i}`, start: i * 2, end: i * 2 + 2 }));
    const { call } = transcribed({ ...TRANSCRIPT, words });
    const first = (await call('get_transcript', { videoId: 't', limit: 5000 })) as Record<string, any>;
    expect(first.words).toHaveLength(2000);
    expect(first.nextOffset).toBe(2000);
    const last = (await call('get_transcript', { videoId: 't', offset: 2000, limit: 0 })) as Record<string, any>;
    expect(last.words).toHaveLength(1);
    expect(last.nextOffset).toBe(2001);
  });

  it.each([
    ['done without word timings', { ...TRANSCRIPT, wordTiming: 'estimated' }, { status: 'done' }, 'estimated', 2, 'This transcript has no word timings. Re-transcribe it in Vantorix to edit by words.'],
    ['not made yet', null, null, 'none', 0, 'This project has no transcript yet. Transcribe it in the Vantorix editor first.'],
    ['still running', null, { status: 'pending' }, 'none', 0, 'This project has no transcript yet. Transcribe it in the Vantorix editor first.'],
  ])('answers a transcript %s with a hint', async (_what, file, state, wordTiming, segments, hint) => {
    const { call } = transcribed(file, state);
    const reply = (await call('get_transcript', { videoId: 't' })) as Record<string, any>;
    expect(reply).toMatchObject({ wordTiming, totalWords: 0, words: [], hint });
    expect(reply.segments).toHaveLength(segments);
  });

  it('refuses a page argument that is not a number before reading the project', async () => {
    const { call, core } = transcribed();
    await expect(call('get_transcript', { videoId: 't', offset: 'ten' })).rejects.toThrow('offset must be a number.');
    expect(core.calls).toEqual([]);
  });
});

describe('the renaming and screenshot tools', () => {
  it('rename a video, and answer an unchanged title without renaming', async () => {
    const { call, core } = library();
    expect(await call('rename_video', { videoId: 'clip-2', title: '  Clip 2  ' })).toEqual({ videoId: 'clip-2', title: 'Clip 2', previousTitle: 'Clip 2', changed: false });
    expect(core.callsOf('rename_project')).toEqual([]);
    expect(await call('rename_video', { videoId: 'clip-2', title: ' Launch ' })).toEqual({ videoId: 'clip-2', title: 'Launch', previousTitle: 'Clip 2', changed: true });
    expect(core.callsOf('rename_project')).toEqual([{ id: 'clip-2', title: 'Launch' }]);
  });

  const titles: [string, unknown, string][] = [
    ['a number', 5, 'title must be a string of 1–200 characters.'],
    ['spaces only', '   ', 'Enter a title: 1–200 characters.'],
    ['201 code points', `${'é'.repeat(100)}${'😀'.repeat(101)}`, 'Titles can be up to 200 characters (this one has 201).'],
  ];
  it.each(titles)('refuse a title of %s before looking anything up', async (_what, title, sentence) => {
    for (const [name, id] of [['rename_video', { videoId: 'clip-2' }], ['rename_screenshot', { screenshotId: 'Board.png' }]] as const) {
      const { call, core } = library();
      await expect(call(name, { ...id, title })).rejects.toThrow(sentence);
      expect(core.calls).toEqual([]);
    }
  });

  it('rename a screenshot by file name or path, answering its new id', async () => {
    const { call, core } = library();
    const renamed = (await call('rename_screenshot', { screenshotId: ' Board.png ', title: 'Plan' })) as Record<string, unknown>;
    expect(renamed).toMatchObject({ kind: 'image', screenshotId: 'Plan.png', title: 'Plan', previousScreenshotId: 'Board.png', previousTitle: 'Board', changed: true });
    expect(core.callsOf('rename_screenshot')).toEqual([{ path: '/Videos/Vantorix/Screenshots/Board.png', title: 'Plan' }]);
    const same = await call('rename_screenshot', { screenshotId: '/Videos/Vantorix/Screenshots/Board.png', title: 'Board' });
    expect(same).toMatchObject({ screenshotId: 'Board.png', changed: false });
    expect(core.callsOf('rename_screenshot')).toHaveLength(1);
  });

  it('move a screenshot to the Trash, and name the one that is not there', async () => {
    const { call, core } = library();
    expect(await call('delete_screenshot', { screenshotId: 'clip 3.png' })).toEqual({ screenshotId: 'clip 3.png', title: 'clip 3', movedToTrash: true });
    expect(core.callsOf('delete_screenshot')).toEqual([{ path: '/Videos/Vantorix/Screenshots/clip 3.png' }]);
    await expect(call('delete_screenshot', { screenshotId: 'nope.png' })).rejects.toThrow('Screenshot not found: nope.png. list_screenshots lists the screenshots on this computer.');
    await expect(call('delete_screenshot', {})).rejects.toThrow('Screenshot not found: . list_screenshots');
  });

  it("pass the core's sentence through when its rename fails", async () => {
    const { call } = library({
      rename_screenshot: () => {
        throw 'A screenshot with that name already exists';
      },
    });
    await expect(call('rename_screenshot', { screenshotId: 'Board.png', title: 'clip 3' })).rejects.toThrow('A screenshot with that name already exists');
  });
});
