// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { ItemSharingProvider, type ItemSharingViews } from '../../common/cloud/item_sharing';
import { ALICE } from '../../common/cloud/testing/accounts';
import { FakeBackend } from '../../desktop/testing/fake_backend';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { OrgVisibilityRow } from './org_visibility_row';

const VIEWS: ItemSharingViews = {
  SharingDialog: ({ kind, id }) => <p data-testid="sharing">{`${kind} ${id}`}</p>,
  ClientWorkspaceSubmenu: () => null, ReviewDialog: () => null,
};

function draw(backend: FakeBackend, convexAuth: 'authenticated' | 'pending' = 'authenticated') {
  return render_in_main_window(
    <ItemSharingProvider views={VIEWS}>
      <OrgVisibilityRow videoId="cv1" />
    </ItemSharingProvider>,
    { cloud: { status: 'signedIn', account: ALICE, client: backend, convexAuth } },
  );
}

const row = () => document.querySelector('[data-org-visibility]');

describe('OrgVisibilityRow', { timeout: 30_000 }, () => {
  it.each<[boolean, string]>([
    [true, 'Change'],
    [false, 'Details'],
  ])('shows the level with "%s" when canChange is %s, and opens the sharing dialog', async (canChange, label) => {
    draw(new FakeBackend().answer('itemSharing:get', { library: 'org', enabled: true, visibility: 'people', canChange }));
    await waitFor(() => expect(row()?.textContent).toBe(`Who can see it on VantorixPeople${label}`));
    expect(screen.getByRole('img', { name: 'Visible to: specific people' })).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: label }));
    expect(screen.getByTestId('sharing').textContent).toBe('video cv1');
  });

  it.each<[string, unknown]>([
    ['a personal copy', { library: 'personal', enabled: true, visibility: 'org' }],
    ['visibility off', { library: 'org', enabled: false, visibility: 'org' }],
    ['no record', null],
  ])('draws nothing for %s', async (_case, answer) => {
    const backend = new FakeBackend().answer('itemSharing:get', answer);
    draw(backend);
    await waitFor(() => expect(backend.watching('itemSharing:get')).toBe(1));
    await new Promise((done) => setTimeout(done, 0));
    expect(row()).toBeNull();
  });

  it('asks nothing before the backend accepted the client', () => {
    const backend = new FakeBackend();
    draw(backend, 'pending');
    expect(backend.watching('itemSharing:get')).toBe(0);
  });

  it("says it couldn't load, with the error's first line, and tries again", async () => {
    const backend = new FakeBackend().answer('itemSharing:get', new Error('Uncaught Error: Video not found\n    at get'));
    draw(backend);
    expect(await screen.findByText("Couldn't load who can see this.")).toBeTruthy();
    expect(screen.getByText('Video not found')).toBeTruthy();
    backend.answer('itemSharing:get', { library: 'org', enabled: true, visibility: 'org', canChange: true });
    await userEvent.click(screen.getByRole('button', { name: 'Try again' }));
    await waitFor(() => expect(row()?.textContent).toBe('Who can see it on VantorixOrganizationChange'));
  });
});
