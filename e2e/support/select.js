/**
 * The app's own drop-down (a listbox in a portal, not a native select): its choices are read by
 * opening it, and a choice is made as a person makes it, by clicking the trigger and then the option.
 */
export async function optionLabels(page, trigger) {
  await trigger.click();
  const listbox = page.getByRole('listbox');
  await listbox.waitFor();
  const labels = await listbox.getByRole('option').allTextContents();
  await page.keyboard.press('Escape');
  await listbox.waitFor({ state: 'detached' });
  return labels;
}

export async function chooseOption(page, trigger, label) {
  await trigger.click();
  await page.getByRole('listbox').getByRole('option', { name: label, exact: true }).click();
  await page.getByRole('listbox').waitFor({ state: 'detached' });
}
