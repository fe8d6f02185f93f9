import { describe, expect, it } from 'vitest';
import { merge_sidebar_switches, sidebar_item_for_route, sidebar_items } from './sidebar_items';
import type { RouteName } from '../desktop/router/route';

const FLAGS_ON = { agencyWorkflows: true, screenshots: true, sop: true };

describe('merge_sidebar_switches and sidebar_items', () => {
  it.each([
    ['no switches', null, FLAGS_ON, ['clients', 'record', 'library', 'reviews', 'transcripts', 'analytics']],
    ['no switches, client flag off', null, { ...FLAGS_ON, agencyWorkflows: false }, ['record', 'library', 'reviews', 'transcripts', 'analytics']],
    ['switches that say nothing', {}, FLAGS_ON, ['clients', 'record', 'library', 'reviews', 'transcripts', 'analytics']],
    [
      'every switch on',
      { agencyWorkflows: true, reviews: true, recordingLinks: true, docs: true },
      FLAGS_ON,
      ['clients', 'record', 'library', 'reviews', 'recordingLinks', 'docs', 'transcripts', 'analytics'],
    ],
    ['every switch off', { agencyWorkflows: false, reviews: false, recordingLinks: false, docs: false }, FLAGS_ON, ['record', 'library', 'transcripts', 'analytics']],
    ['a switch on, its flag off', { agencyWorkflows: true }, { ...FLAGS_ON, agencyWorkflows: false }, ['record', 'library', 'reviews', 'transcripts', 'analytics']],
    ['truthy texts are not true', { recordingLinks: 'true', docs: 1, reviews: 0 }, FLAGS_ON, ['clients', 'record', 'library', 'reviews', 'transcripts', 'analytics']],
  ])('%s', (_, switches, flags, ids) => {
    expect(sidebar_items(merge_sidebar_switches(switches, flags)).map((item) => item.id)).toEqual(ids);
  });

  it('carries the build flags for screenshots and SOPs through unchanged', () => {
    expect(merge_sidebar_switches({ screenshots: false, sop: true }, { agencyWorkflows: true, screenshots: true, sop: false })).toMatchObject({
      screenshots: true,
      sop: false,
    });
  });

  it('gives each item its label, target and cloud mark', () => {
    const items = sidebar_items(merge_sidebar_switches({ recordingLinks: true, docs: true }, FLAGS_ON));
    expect(items.map(({ id, label, target, cloud, group }) => [id, label, target, cloud, group])).toEqual([
      ['clients', 'Clients & reviews', { kind: 'screen', route: 'clients' }, true, 'main'],
      ['record', 'Record', { kind: 'recorder' }, false, 'main'],
      ['library', 'Library', { kind: 'screen', route: 'library' }, false, 'main'],
      ['reviews', 'Reviews', { kind: 'screen', route: 'reviews' }, true, 'main'],
      ['recordingLinks', 'Links', { kind: 'screen', route: 'recordingLinks' }, true, 'main'],
      ['docs', 'Docs', { kind: 'screen', route: 'docs' }, true, 'main'],
      ['transcripts', 'Transcripts', { kind: 'screen', route: 'transcripts' }, false, 'main'],
      ['analytics', 'Analytics', { kind: 'screen', route: 'analytics' }, true, 'main'],
    ]);
  });
});

describe('sidebar_item_for_route', () => {
  it.each<[RouteName, string | null]>([
    ['clientWorkspace', 'clients'],
    ['clients', 'clients'],
    ['bugReport', 'recordingLinks'],
    ['recordingLinks', 'recordingLinks'],
    ['screenshots', 'library'],
    ['sops', 'library'],
    ['library', 'library'],
    ['transcripts', 'transcripts'],
    ['analytics', 'analytics'],
    ['reviews', 'reviews'],
    ['docs', 'docs'],
    ['editor', null],
    ['settings', null],
    ['admin', null],
    ['agencyVideo', null],
  ])('%s highlights %j', (route, item) => {
    expect(sidebar_item_for_route(route)).toBe(item);
  });
});
