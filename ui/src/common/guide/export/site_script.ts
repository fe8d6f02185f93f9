/** The small site's script: a click on a step marks it done, and the marks stay while the page is open. */
export const SITE_SCRIPT = `document.addEventListener('click', (event) => {
  const step = event.target instanceof Element ? event.target.closest('li.step') : null;
  if (step) step.classList.toggle('done');
});
`;

export const SITE_STYLE_EXTRA = 'li.step.done{opacity:.55}li.step{cursor:pointer}';
