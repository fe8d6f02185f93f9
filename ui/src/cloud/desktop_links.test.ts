import { describe, expect, it } from 'vitest';
import { type DesktopLink, type DesktopLinkServices, local_copy_of, open_desktop_link, read_desktop_link } from './desktop_links';

const LINK: DesktopLink = { action: 'edit', videoId: 'v42', server: 'https://app.vantorix.test/' };

function fake(overrides: Partial<Pick<DesktopLinkServices, 'webUrl' | 'listProjects' | 'importCloudVideo'>> = {}) {
  const told: string[] = [];
  const opened: string[] = [];
  const services: DesktopLinkServices = {
    webUrl: async () => 'https://app.vantorix.test',
    listProjects: async () => [],
    importCloudVideo: async () => ({ id: 'new', title: 'Demo' }),
    openEditor: (id) => opened.push(id),
    notify: {
      info: (text) => told.push(`info: ${text}`),
      loading: (text, id) => (told.push(`loading ${id}: ${text}`), 'toast-1'),
      success: (text, id) => told.push(`success ${String(id)}: ${text}`),
      error: (text, id) => told.push(`error ${String(id)}: ${text}`),
    },
    opening: new Set(),
    ...overrides,
  };
  return { services, told, opened };
}

const copy = (id: string, videoId: string, status = 'ready') => ({ id, title: `Copy ${id}`, status, origin: { kind: 'cloud', videoId } });

describe('open_desktop_link', () => {
  it('opens the newest copy of the video that did not fail', async () => {
    const { services, told, opened } = fake({
      listProjects: async () => [copy('p0', 'other'), copy('p1', 'v42', 'failed'), copy('p2', 'v42'), copy('p3', 'v42')],
    });
    await open_desktop_link(LINK, services);
    expect(opened).toEqual(['p2']);
    expect(told).toEqual(['info: Opened your copy of “Copy p2”']);
  });

  it('downloads a video the library has no copy of', async () => {
    const imported: string[] = [];
    const { services, told, opened } = fake({
      listProjects: async () => [{ id: 'p9', origin: { kind: 'file', name: 'a.mp4' } }],
      importCloudVideo: async (videoId) => (imported.push(videoId), { id: 'p10', title: 'Demo' }),
    });
    await open_desktop_link(LINK, services);
    expect(imported).toEqual(['v42']);
    expect(opened).toEqual(['p10']);
    expect(told).toEqual(['loading desktop-link-v42: Downloading the video from Vantorix…', 'success toast-1: Downloaded “Demo”']);
  });

  it.each<[string, Partial<DesktopLinkServices>, string[]]>([
    [
      'a failed download, with the core sentence',
      { importCloudVideo: () => Promise.reject('Video not found') },
      ['loading desktop-link-v42: Downloading the video from Vantorix…', 'error toast-1: Video not found'],
    ],
    [
      'a failed download without a sentence',
      { importCloudVideo: () => Promise.reject({}) },
      ['loading desktop-link-v42: Downloading the video from Vantorix…', 'error toast-1: Could not download the video. Sign in to Vantorix in Settings, then try again.'],
    ],
    ['a library that cannot be listed', { listProjects: () => Promise.reject('File error: gone') }, ['error undefined: Could not open the video']],
  ])('tells %s', async (_, overrides, told) => {
    const { services, told: shown, opened } = fake(overrides);
    await open_desktop_link(LINK, services);
    expect(shown).toEqual(told);
    expect(opened).toEqual([]);
  });

  it('checks the server against the web address of the moment the link arrives', async () => {
    let webUrl: string | null = 'https://eu.vantorix.test';
    const { services, told, opened } = fake({ webUrl: async () => webUrl });
    await open_desktop_link(LINK, services);
    expect(told).toEqual([
      'info: That video is on https://app.vantorix.test/, but this app uses https://eu.vantorix.test. Change it in Settings → Server, then try again.',
    ]);
    expect(services.opening.size).toBe(0);
    told.length = 0;
    for (webUrl of ['https://app.vantorix.test', null]) await open_desktop_link(LINK, services);
    expect(opened).toEqual(['new', 'new']);
    const downloaded = ['loading desktop-link-v42: Downloading the video from Vantorix…', 'success toast-1: Downloaded “Demo”'];
    expect(told).toEqual([...downloaded, ...downloaded]);
  });

  it('ignores other actions and a second link for a video being opened', async () => {
    let finish: (value: unknown) => void = () => undefined;
    const { services, told } = fake({ listProjects: () => new Promise((done) => (finish = done)) });
    await open_desktop_link({ ...LINK, action: 'view' }, services);
    const first = open_desktop_link(LINK, services);
    await open_desktop_link(LINK, services);
    finish([copy('p1', 'v42')]);
    await first;
    expect(told).toEqual(['info: Opened your copy of “Copy p1”']);
    expect(services.opening.size).toBe(0);
  });
});

describe('local_copy_of', () => {
  const WEB = 'https://app.vantorix.test';
  const shared = (id: string, server: string, updatedAt: number) => ({ id, title: id, status: 'ready', updatedAt, cloud: { videoId: 'v42', server } });
  const imported = (id: string, server: string | undefined, updatedAt: number) => ({ id, title: id, updatedAt, origin: { kind: 'cloud', videoId: 'v42', ...(server === undefined ? {} : { server }) } });

  it.each<[string, unknown[], string | null, string | null]>([
    ['a project shared as the video is its copy', [shared('s1', `${WEB}/`, 1)], WEB, 's1'],
    ['the copy changed last wins', [imported('i1', WEB, 5), shared('s1', WEB, 9), imported('i2', undefined, 7)], WEB, 's1'],
    ['a shared copy on another server is not', [shared('s1', 'https://other.test', 9), imported('i1', WEB, 1)], WEB, 'i1'],
    ['an import from another server is not', [imported('i1', 'https://other.test', 9)], WEB, null],
    ['an import without a server counts on any', [imported('i1', undefined, 1)], WEB, 'i1'],
    ['without a web address every server counts', [shared('s1', 'https://other.test', 3)], null, 's1'],
    ['a failed copy never counts', [{ ...shared('s1', WEB, 9), status: 'failed' }], WEB, null],
  ])('%s', (_case, projects, webUrl, id) => {
    expect(local_copy_of(projects, 'v42', webUrl)?.id ?? null).toBe(id);
  });

  it('opens a shared project instead of downloading the video again', async () => {
    const imported: string[] = [];
    const { services, opened } = fake({ listProjects: async () => [shared('s1', WEB, 1)], importCloudVideo: async (videoId) => (imported.push(videoId), { id: 'new' }) });
    await open_desktop_link(LINK, services);
    expect([opened, imported]).toEqual([['s1'], []]);
  });
});

describe('read_desktop_link', () => {
  it.each<[unknown, DesktopLink | null]>([
    [{ action: 'edit', videoId: 'v1', server: null }, { action: 'edit', videoId: 'v1', server: null }],
    [{ action: 'edit', videoId: 'v1', server: 7 }, { action: 'edit', videoId: 'v1', server: null }],
    [{ action: 'edit', videoId: '' }, null],
    [{ videoId: 'v1' }, null],
    [null, null],
    ['vantorix://edit/v1', null],
  ])('%j reads %j', (value, link) => {
    expect(read_desktop_link(value)).toEqual(link);
  });
});
