import { describe, expect, it } from 'vitest';
import { findSyncTarget } from '../common/project/sync_target';
import { project_fixture } from '../common/project/testing/project_fixture';
import { image_item, medium_date, sop_item, video_item } from './library_item';
import {
  empty_text,
  footer_line,
  import_line,
  item_chips,
  item_time_text,
  read_import_progress,
  status_sign,
  trash_text,
  type_line,
} from './library_texts';

const NOW = 1_800_000_000_000;
const MINUTE = 60_000;
const DAY = 24 * 60 * MINUTE;

describe('item_time_text', () => {
  it.each([
    [0, 'just now'],
    [59_999, 'just now'],
    [MINUTE, '1m ago'],
    [59 * MINUTE, '59m ago'],
    [60 * MINUTE, '1h ago'],
    [DAY - 1, '23h ago'],
    [DAY, '1d ago'],
    [30 * DAY - 1, '29d ago'],
    [-5 * MINUTE, 'just now'],
  ])('%i ms ago reads %s', (ago, text) => {
    expect(item_time_text(NOW - ago, NOW)).toBe(text);
  });

  it('gives the medium date from 30 days on', () => {
    expect(item_time_text(NOW - 30 * DAY, NOW)).toBe(medium_date(NOW - 30 * DAY));
  });
});

describe('import_line', () => {
  const progress = (stage: string, file: string | null, receivedBytes = 0, totalBytes = 0) => ({ projectId: 'p', stage, file, receivedBytes, totalBytes });
  it.each([
    ['before any progress', undefined, 'Importing…', null],
    ['while copying', progress('copying', 'screen'), 'Importing…', null],
    ['while converting with counted bytes', progress('copying', 'screen', 250, 1000), 'Importing…', 0.25],
    ['the screen file with a size', progress('downloading', 'screen', 512, 1024), 'Downloading video 50%', 0.5],
    ['the camera file with a size', progress('downloading', 'camera', 999, 1000), 'Downloading camera layer 99%', 0.999],
    ['another file without a size', progress('downloading', 'transcript', 3 * 1024 * 1024), 'Downloading transcript (3.0 MB)', null],
  ])('%s', (_, value, text, fraction) => {
    expect(import_line(value)).toEqual({ text, fraction });
  });

  it('reads a payload with missing byte counts as zero and refuses one without a project', () => {
    expect(read_import_progress({ projectId: 'p', stage: 'copying', file: 'screen', receivedBytes: null })).toEqual(progress('copying', 'screen'));
    expect(read_import_progress({ stage: 'copying' })).toBeNull();
  });
});

describe('card texts', () => {
  const shot = (width: number, shareUrl: string | null) =>
    image_item({ path: '/s/a.png', fileName: 'a.png', title: 'a', createdAt: NOW, sizeBytes: 2048, width, height: 400, shareUrl, edited: true });
  const draft = (stepCount: number) => sop_item({ id: 's', title: 'Guide', createdAt: NOW, apps: ['Mail', 'Notes', 'Maps', 'Music'], stepCount, cover: null, dir: '' }, 'Guide');

  it.each([
    [video_item(project_fixture({ sizeBytes: 0 })), 'Video'],
    [video_item(project_fixture({ sizeBytes: 1536 })), 'Video · 2 KB'],
    [video_item(project_fixture({ sizeBytes: 5 * 1024 * 1024 })), 'Video · 5.0 MB'],
    [video_item(project_fixture({ sizeBytes: 3 * 1024 ** 3 })), 'Video · 3.00 GB'],
    [shot(640, null), 'Screenshot · 640×400'],
    [shot(0, null), 'Screenshot'],
    [draft(1), 'SOP · 1 step'],
    [draft(4), 'SOP · 4 steps'],
  ])('type line of %#', (item, text) => {
    expect(type_line(item)).toBe(text);
  });

  it('says where an item is', () => {
    expect(footer_line(shot(1, 'https://w/s/x'), true, NOW)).toBe('On Vantorix · just now');
    expect(footer_line(draft(1), true, NOW)).toBe('On this computer · just now');
    expect(footer_line(video_item(project_fixture({ createdAt: NOW - 2 * DAY })), false, NOW)).toBe('On this computer · 2d ago');
  });

  it('gives the chips of each kind in their order', () => {
    const project = project_fixture({
      mode: 'screen_camera',
      status: 'failed',
      editRevision: 3,
      published: { file: 'published.mp4', mimeType: 'video/mp4', editRevision: 3, durationMs: 1, sizeBytes: 1, createdAt: 1 },
      cloud: { videoId: 'v', shareUrl: 'https://w/s/1', server: 'https://w', editRevision: 1, uploadedAt: 1 },
      transcript: { status: 'done' },
      origin: { kind: 'file', name: 'a.mp4' },
      versions: [{ id: 'v-aaaaaa', name: 'B', kind: 'version' }],
      sizeBytes: 2048,
    });
    const labels = (chips: readonly { label: string }[]) => chips.map((chip) => chip.label);
    expect(labels(item_chips(video_item(project), findSyncTarget(project, null), true))).toEqual([
      'On Vantorix',
      'Changes not synced',
      'Published',
      'Failed',
      'Transcript',
      '2 versions',
      'Screen + camera',
      'Imported',
      '2 KB',
    ]);
    expect(labels(item_chips(video_item(project_fixture({ transcript: { status: 'pending' } })), null, false))).toEqual(['Only on this computer', 'Transcribing…']);
    expect(labels(item_chips(shot(1, null), null, true))).toEqual(['Only on this computer', 'Annotated', '2 KB']);
    expect(labels(item_chips(draft(1), null, true))).toEqual(['Draft on this computer', 'Mail', 'Notes', 'Maps']);
  });

  it('signs the first state that applies', () => {
    const copy = { videoId: 'v', shareUrl: 'https://w/s/1', server: 'https://w', editRevision: 1, uploadedAt: 1 };
    const sign = (patch: Record<string, unknown>) => {
      const project = project_fixture(patch);
      return status_sign(project, findSyncTarget(project, null));
    };
    expect(sign({ status: 'failed', failure: 'Could not copy it', editRevision: 5, cloud: copy })).toMatchObject({ label: 'Failed', tip: 'Could not copy it' });
    expect(sign({ status: 'failed' })).toMatchObject({ label: 'Failed', tip: 'Failed' });
    expect(sign({ editRevision: 2, cloud: copy, transcript: { status: 'pending' } })).toMatchObject({ label: 'Changes not synced' });
    expect(sign({ transcript: { status: 'pending' } })).toMatchObject({ label: 'Transcribing', tip: null });
    expect(sign({})).toBeNull();
  });
});

describe('empty_text', () => {
  const base = { search: '', view: 'all', viewName: 'Library', location: 'all', hasItems: true, videosTab: false } as const;
  it.each([
    ['a cloud view without a search', { view: 'favorites', viewName: 'Favorites' }, 'Nothing in Favorites yet'],
    ['a cloud view with a search', { view: 'favorites', search: 'x' }, 'Nothing matches'],
    ['a search', { search: ' x ' }, 'Nothing matches'],
    ['a location', { location: 'uploaded' }, 'Nothing matches'],
    ['an empty library on the videos tab', { hasItems: false, search: 'x', videosTab: true }, 'No recordings yet'],
    ['an empty library', { hasItems: false }, 'Nothing here yet'],
    ['a blank search on the videos tab', { search: '   ', videosTab: true }, 'No recordings yet'],
  ] as const)('%s', (_, patch, title) => {
    expect(empty_text({ ...base, ...patch }).title).toBe(title);
  });
});

describe('trash_text', () => {
  it.each([
    [{}, false, 'You can restore it from the Trash.'],
    [{ cloud: { videoId: 'v', shareUrl: 'u', server: 's', editRevision: 0, uploadedAt: 0 } }, true, 'You can restore it from the Trash. The copy on Vantorix stays.'],
    [{ versions: [{ id: 'v-aaaaaa', name: 'A', kind: 'clip' }, { id: 'v-bbbbbb', name: 'B', kind: 'version' }] }, false, 'You can restore it from the Trash.\n\nIts 3 versions go with it.'],
  ])('for a video %#', (patch, linked, text) => {
    const project = project_fixture(patch);
    expect(trash_text(video_item(project), linked ? findSyncTarget(project, null) : null)).toBe(text);
  });
});
