// Frames a screen draws while it scrolls, the measure of the scrolling benchmarks.

/** Frames drawn while the scrolling area holding `selector` moves 40 px a frame, down and back. */
export async function frames(page, selector, seconds) {
  await page.locator(selector).first().waitFor({ timeout: 60_000 });
  return page.evaluate(
    ({ selector, ms }) =>
      new Promise((done) => {
        let area = document.querySelector(selector);
        while (area !== null && !(area.scrollHeight > area.clientHeight && getComputedStyle(area).overflowY === 'auto')) area = area.parentElement;
        let count = 0;
        let direction = 1;
        const end = performance.now() + ms;
        const step = (now) => {
          count += 1;
          if (area !== null) {
            if (area.scrollTop + area.clientHeight >= area.scrollHeight - 1) direction = -1;
            else if (area.scrollTop <= 0) direction = 1;
            area.scrollTop += 40 * direction;
          }
          if (now < end) requestAnimationFrame(step);
          else done(count);
        };
        requestAnimationFrame(step);
      }),
    { selector, ms: seconds * 1000 },
  );
}
