// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { BackendScope } from '../../common/cloud/backend_scope';
import { signed_in_cloud } from '../../common/cloud/testing/signed_in';
import { app_config } from '../../desktop/app_config';
import { BackendFailure, FakeBackend } from '../../desktop/testing/fake_backend';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import type { GifFetch } from './gif_search';
import type { MediaItem } from './media_item';
import { MediaPicker } from './media_picker';

const host = app_config.giphy.mediaHosts[0];
const gif = (id: string) => ({ id, title: `GIF ${id}`, images: { original: { url: `https://${host}/${id}.gif`, width: '200', height: '100' }, fixed_width: { url: `https://${host}/${id}_w.gif` } } });

function draw(backend: FakeBackend, fetchGifs: GifFetch) {
  const picked: MediaItem[] = [];
  const closed: boolean[] = [];
  render_in_main_window(
    <BackendScope>
      <MediaPicker kinds={['picture', 'gif']} firstTab="gifs" onPick={(item) => picked.push(item)} onClose={() => closed.push(true)} fetchGifs={fetchGifs} />
    </BackendScope>,
    { cloud: signed_in_cloud(backend) },
  );
  return { picked, closed };
}

describe('the media picker\'s GIF search', { timeout: 30_000 }, () => {
  it('opens on GIFs with trending, searches after typing, and saves the chosen GIF as the pick', async () => {
    const asked: URL[] = [];
    const fetchGifs: GifFetch = async (url) => {
      const address = new URL(url);
      asked.push(address);
      const data = address.pathname.endsWith('trending') ? [gif('trend1')] : [gif('cats01'), gif('cats02')];
      return { ok: true, status: 200, json: async () => ({ data, pagination: { total_count: 60 } }) };
    };
    const backend = new FakeBackend(async (name, args) => (name === 'media:saveGif' ? { _id: `saved_${String(args.gifId)}`, kind: 'gif', name: 'Cats' } : null)).answer('media:gifSearch', { enabled: true, apiKey: 'KEY' });
    const { picked, closed } = draw(backend, fetchGifs);
    expect(await screen.findByRole('button', { name: 'GIF trend1' })).toBeTruthy();
    expect(screen.getByRole('tab', { name: 'GIFs', selected: true })).toBeTruthy();
    await userEvent.type(screen.getByRole('searchbox', { name: 'Search GIPHY' }), '  cats ');
    expect(await screen.findByRole('button', { name: 'GIF cats02' })).toBeTruthy();
    expect(asked.map((url) => [url.pathname.split('/').pop(), url.searchParams.get('q'), url.searchParams.get('api_key')])).toEqual([
      ['trending', null, 'KEY'],
      ['search', 'cats', 'KEY'],
    ]);
    await userEvent.click(screen.getByRole('button', { name: 'Next' }));
    await waitFor(() => expect(asked.at(-1)?.searchParams.get('offset')).toBe('24'));
    await userEvent.click(await screen.findByRole('button', { name: 'GIF cats01' }));
    await waitFor(() => expect(picked.map((item) => item.id)).toEqual(['saved_cats01']));
    expect(backend.mutations).toEqual([{ name: 'media:saveGif', args: { gifId: 'cats01' } }]);
    expect(closed).toEqual([true]);
  });

  it('falls back to Recent when GIF search is off', async () => {
    const backend = new FakeBackend().answer('media:gifSearch', { enabled: false }).answer('media:list', []);
    draw(backend, async () => ({ ok: true, status: 200, json: async () => ({ data: [] }) }));
    expect(await screen.findByText('No media yet')).toBeTruthy();
    expect(screen.getByText('Upload pictures, GIFs, clips or audio')).toBeTruthy();
    expect(screen.getAllByRole('tab').map((tab) => tab.textContent)).toEqual(['Recent', 'All media', 'In use', 'Upload']);
  });

  it('says the backend\'s sentence when a GIF is not saved', async () => {
    const backend = new FakeBackend(async () => Promise.reject(new BackendFailure('Your library is full.'))).answer('media:gifSearch', { enabled: true, apiKey: 'KEY' });
    const { picked, closed } = draw(backend, async () => ({ ok: true, status: 200, json: async () => ({ data: [gif('trend1')], pagination: { total_count: 1 } }) }));
    await userEvent.click(await screen.findByRole('button', { name: 'GIF trend1' }));
    expect(await screen.findByText('Your library is full.')).toBeTruthy();
    expect([picked, closed]).toEqual([[], []]);
    expect(within(screen.getByRole('dialog')).getByRole('button', { name: 'Next' })).toHaveProperty('disabled', true);
  });
});
