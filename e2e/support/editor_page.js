const WINDOW_CLIENT = '/assets/window_client.js';

// Runs `act` of the window's own bridge inside the page: 'invoke' a command or 'emit' an event.
function throughBridge(page, act, name, value) {
  return page.evaluate(
    async ({ client, act, name, value }) => {
      const { browserNetwork, create_window_client } = await import(client);
      const { bridge } = create_window_client(location.href, browserNetwork());
      return act === 'invoke' ? bridge.invoke(name, value) : bridge.emit(name, value);
    },
    { client: WINDOW_CLIENT, act, name, value },
  );
}

/** Calls a command as the main window, past the interface, the way another part of the core would be asked. */
export const invokeAsWindow = (page, command, args) => throughBridge(page, 'invoke', command, args);

/** Sends an event to every window through the page's events socket, as another window would. */
export const emitAsWindow = (page, event, payload) => throughBridge(page, 'emit', event, payload);

/** Opens a project the way the core does (`show_main` with its id) and waits for the editor. */
export async function openInEditor(page, projectId) {
  await invokeAsWindow(page, 'show_main', { projectId });
  await page.locator(`[data-screen="editor"][data-project-id="${projectId}"] [data-editor-state="ready"]`).waitFor({ timeout: 30_000 });
}
