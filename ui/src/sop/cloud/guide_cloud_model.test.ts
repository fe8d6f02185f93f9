import { describe, expect, it } from 'vitest';
import {
  access_toast,
  category_suggestions,
  has_unpublished_changes,
  publish_failure_text,
  publish_status_text,
  publish_title,
  read_guide_status,
  sensitive_warning,
  share_link,
  unpublished_banner,
  viewer_stats,
} from './guide_cloud_model';

const status = (reply: object) => read_guide_status(reply, 'k1');

describe('a cloud guide as the dialogs read it', () => {
  it('reads the record defensively: odd values take their safe form', () => {
    expect(status({ access: 'public', revision: '3', publishedVersion: Number.NaN, shareToken: 7, allowEmbed: 'true', hasPassword: 1 })).toEqual({
      _id: 'k1',
      revision: 0,
      access: 'private',
      hasPassword: false,
      publishedVersion: null,
      publishedRevision: null,
      shareToken: null,
      allowEmbed: false,
      allowDownload: false,
    });
    expect(status({ _id: 'k2', access: 'password', revision: 4, publishedVersion: 2, publishedRevision: 4, allowDownload: true })).toMatchObject({
      _id: 'k2',
      access: 'password',
      publishedVersion: 2,
      allowDownload: true,
    });
  });

  it.each([
    ['never published', {}, false, false, 'Not published yet', 'Publish v1'],
    ['published at the current revision', { publishedVersion: 2, publishedRevision: 5, revision: 5 }, false, false, 'Published v2', 'Publish v3'],
    ['published, local edits not uploaded', { publishedVersion: 2, publishedRevision: 5, revision: 5 }, true, false, 'Published v2 · changes not published', 'Publish v3'],
    ['published, the draft moved on', { publishedVersion: 1, publishedRevision: 3, revision: 4 }, false, true, 'Published v1 · changes not published', 'Publish v2'],
  ])('%s', (_name, reply, local, unpublished, line, title) => {
    const read = status(reply);
    expect(publish_status_text(read, local)).toBe(line);
    expect(has_unpublished_changes(read)).toBe(unpublished);
    expect(publish_title(read)).toBe(title);
  });

  it('says what viewers still see, except of a private guide', () => {
    expect(unpublished_banner(status({ access: 'link', publishedVersion: 3, publishedRevision: 1, revision: 2 }))).toBe('Unpublished changes: viewers still see v3.');
    expect(unpublished_banner(status({ publishedVersion: 3, publishedRevision: 1, revision: 2 }))).toBe('Unpublished changes.');
  });

  it('builds the share link on the web address with its token encoded', () => {
    expect(share_link('https://app.example/', { shareToken: 'a b/c' })).toBe('https://app.example/p/a%20b%2Fc');
    expect(share_link('https://app.example', { shareToken: null })).toBe('');
  });

  it.each([
    ['private', null, 'Only you can open this guide now'],
    ['link', null, 'Published v1 · link is on'],
    ['password', 2, 'Link is on'],
  ] as const)('toasts access %s with live version %s', (access, publishedVersion, text) => {
    expect(access_toast(access, { publishedVersion })).toBe(text);
  });

  it('counts viewers: 3 of 10 finished is 30%, bars relative to the people, never under 4%', () => {
    expect(viewer_stats({ viewCount: 14, uniqueViewers: 10, completedViewers: 3, reachedByStep: [10, 4, 0] })).toEqual({
      views: 14,
      people: 10,
      finishedPercent: 30,
      bars: [
        { label: 'Step 1: 10', heightPercent: 100 },
        { label: 'Step 2: 4', heightPercent: 40 },
        { label: 'Step 3: 0', heightPercent: 4 },
      ],
    });
    expect(viewer_stats({ viewCount: 2, uniqueViewers: 0, reachedByStep: [1] })).toMatchObject({ finishedPercent: 0, bars: [] });
    expect(viewer_stats({ viewCount: 0 })).toBeNull();
  });

  it('names a publish refused for another change, and the sensitive steps before sharing', () => {
    expect(publish_failure_text('SOP_CONFLICT: revision 4')).toMatch(/^This guide was changed on Vantorix after your last upload/);
    expect(publish_failure_text('Not allowed')).toBe('Not allowed');
    expect(publish_failure_text(' ')).toBe('The guide could not be published.');
    expect(sensitive_warning([{ message: '2 possible sensitive areas to review.' }, { message: 'Give the guide a title.' }])).toBe('1 step has possible sensitive info to review before sharing.');
    expect(sensitive_warning([{ message: 'Give the guide a title.' }])).toBeNull();
  });

  it('suggests each category once, trimmed, the first spelling kept, sorted', () => {
    expect(category_suggestions([{ category: ' Sales ' }, { category: 'onboarding' }, { category: 'sales' }, { category: '' }, { title: 'x' }, 'junk'], 'en')).toEqual(['onboarding', 'Sales']);
  });
});
