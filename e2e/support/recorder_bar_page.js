/**
 * The recorder bar the application opened at start-up, as a page of `browser` the size of its
 * window, once its Record face shows.
 */
export async function openRecorderBar(app, browser) {
  const created = await app.hostLine('the recorder bar', (line) => line.op === 'create' && line.label === 'recorder');
  const bar = await browser.context.newPage();
  await bar.setViewportSize({ width: created.width, height: created.height });
  await bar.goto(created.url);
  await bar.locator('[data-face="record"]').waitFor();
  return bar;
}
