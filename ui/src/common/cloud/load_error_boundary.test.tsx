// @vitest-environment jsdom
import '../testing/dom_setup';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { LoadErrorBoundary } from './load_error_boundary';

describe('LoadErrorBoundary', { timeout: 30_000 }, () => {
  it('shows the failure in the error panel and draws the part afresh on "Try again"', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    let failing = true;
    function Articles() {
      if (failing) throw new Error('Uncaught ConvexError: Workspace not found\n    at query (docs.js:3)');
      return <p>Articles</p>;
    }
    render(
      <>
        <LoadErrorBoundary what="your articles">
          <Articles />
        </LoadErrorBoundary>
        <p>The rest of the screen</p>
      </>,
    );
    const panel = document.querySelector('[data-cloud-state="error"]');
    expect(panel?.textContent).toBe("Couldn't load your articlesWorkspace not foundTry again");
    expect(screen.getByText('The rest of the screen')).toBeTruthy();
    expect(logged).toHaveBeenCalledWith("Couldn't load your articles", expect.any(Error), expect.any(String));

    failing = false;
    await userEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(screen.getByText('Articles')).toBeTruthy();
    expect(document.querySelector('[data-cloud-state]')).toBeNull();
    logged.mockRestore();
  });
});
