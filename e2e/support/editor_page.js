/** The page's own command client, as a test loads it into the window. */
export const WINDOW_CLIENT = '/assets/window_client.js';

/** Calls a command as the main window, past the interface, the way another part of the core would be asked. */
export function invokeAsWindow(page, command, args) {
  return page.evaluate(
    async ({ client, command, args }) => {
      const { browserNetwork, create_window_client } = await import(client);
      return create_window_client(location.href, browserNetwork()).bridge.invoke(command, args);
    },
    { client: WINDOW_CLIENT, command, args },
  );
}

/** Opens a project the way the core does (`show_main` with its id) and waits for the editor. */
export async function openInEditor(page, projectId) {
  await invokeAsWindow(page, 'show_main', { projectId });
  await page.locator(`[data-screen="editor"][data-project-id="${projectId}"] [data-editor-state="ready"]`).waitFor({ timeout: 30_000 });
}

/** Drags across a timeline row from one fraction of its width to another, along its middle. */
export async function dragAlongRow(page, row, fromFraction, toFraction) {
  const box = await row.boundingBox();
  const y = box.y + box.height / 2;
  await page.mouse.move(box.x + box.width * fromFraction, y);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width * toFraction, y, { steps: 8 });
  await page.mouse.up();
}
