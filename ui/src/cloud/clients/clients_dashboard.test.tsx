// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { signed_in_cloud } from '../../common/cloud/testing/signed_in';
import { BackendFailure, FakeBackend } from '../../desktop/testing/fake_backend';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { ClientsDashboard } from './clients_dashboard';

const now = Date.now();
const DASHBOARD = {
  workspaces: 2,
  items: [
    { id: 'c1', workspaceId: 'w1', title: 'Spring launch', workspaceName: 'Acme launch', client: 'Acme', cut: 2, stage: 'client', assignee: 'Ada', dueAt: now - 60_000 },
    { id: 'c2', workspaceId: 'w1', title: 'Teaser', workspaceName: 'Acme launch', client: 'Acme', cut: 1, stage: 'approved', stale: false, assignee: 'Bob', dueAt: now - 60_000 },
  ],
};
const WORKSPACES = [{ _id: 'w1', name: 'Acme launch', client: 'Acme', brandName: 'Acme Co', brandColor: '#ff0000', archived: true, role: 'owner' }];

function draw(backend: FakeBackend) {
  return render_in_main_window(<ClientsDashboard />, {
    cloud: signed_in_cloud(backend),
  });
}

const counter = (label: string) => document.querySelector(`[data-counter="${label}"]`)?.textContent;

describe('the client dashboard', { timeout: 30_000 }, () => {
  it('counts overdue and ready cuts, filters the table and opens a workspace', async () => {
    const { router } = draw(new FakeBackend().answer('agency:dashboard', DASHBOARD).answer('agency:workspaces', WORKSPACES));
    await screen.findByText('Review & delivery');
    expect([counter('Client workspaces'), counter('Overdue feedback'), counter('Changes requested'), counter('Ready for delivery')]).toEqual(['Client workspaces2', 'Overdue feedback1', 'Changes requested0', 'Ready for delivery1']);
    expect(document.querySelector('[data-cut="c1"]')?.textContent).toMatch(/Cut 2Client feedbackAda.* · overdue$/);
    // An approved cut is not overdue, whatever its date.
    expect(document.querySelector('[data-cut="c2"]')?.textContent).not.toContain('overdue');
    await userEvent.click(screen.getByRole('radio', { name: 'Changes requested' }));
    expect(screen.getByText('No cuts in this view. Add a video to a client workspace and start a review.')).toBeTruthy();
    expect(within(screen.getByRole('list', { name: 'Client workspaces' })).getByText('Acme · Acme Co · Archived')).toBeTruthy();
    await userEvent.click(document.querySelector<HTMLElement>('[data-workspace="w1"]')!);
    expect(router.current()).toEqual({ name: 'clientWorkspace', id: 'w1' });
  });

  it('creates a workspace with trimmed fields, keeping them when the backend refuses', async () => {
    let tries = 0;
    const backend = new FakeBackend(async () => {
      tries += 1;
      if (tries === 1) throw new BackendFailure('You already have a workspace named Bolt.');
      return null;
    })
      .answer('agency:dashboard', { workspaces: 0, items: [] })
      .answer('agency:workspaces', []);
    draw(backend);
    expect(await screen.findByText('Create a client workspace to start organizing videos, teammates and feedback.')).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'New client workspace' }));
    const create = screen.getByRole('button', { name: 'Create workspace' }) as HTMLButtonElement;
    await userEvent.type(screen.getByRole('textbox', { name: 'Workspace name' }), ' Bolt ');
    await userEvent.type(screen.getByRole('textbox', { name: 'Client' }), 'Bolt Labs');
    expect(create.disabled).toBe(true);
    await userEvent.type(screen.getByRole('textbox', { name: 'Brand name' }), '  ');
    expect(create.disabled).toBe(true);
    await userEvent.type(screen.getByRole('textbox', { name: 'Brand name' }), 'Bolt');
    await userEvent.click(create);
    expect(await screen.findByText('You already have a workspace named Bolt.')).toBeTruthy();
    await userEvent.click(create);
    expect(await screen.findByText('Client workspace created')).toBeTruthy();
    expect(backend.mutations.map((call) => call.args)).toEqual([
      { name: 'Bolt', client: 'Bolt Labs', brandName: 'Bolt', brandColor: '#2563eb' },
      { name: 'Bolt', client: 'Bolt Labs', brandName: 'Bolt', brandColor: '#2563eb' },
    ]);
  });
});
