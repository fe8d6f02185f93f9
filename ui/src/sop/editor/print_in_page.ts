import type { PrintJob } from '../../common/guide/export/print_page';

const PRINT_FRAME = 'data-guide-print';

/**
 * Prints the page in a frame of its own, out of sight, named after the job so a printed file is
 * too; the frame goes once the print dialog closes, or when the next print begins.
 */
export async function print_in_page(job: PrintJob, host: Document = document): Promise<void> {
  for (const old of host.querySelectorAll(`iframe[${PRINT_FRAME}]`)) old.remove();
  const frame = host.createElement('iframe');
  frame.setAttribute(PRINT_FRAME, job.title);
  frame.setAttribute('aria-hidden', 'true');
  frame.style.cssText = 'position:fixed;right:0;bottom:0;width:0;height:0;border:0;visibility:hidden';
  const loaded = new Promise<void>((resolve) => frame.addEventListener('load', () => resolve(), { once: true }));
  frame.srcdoc = job.html;
  host.body.append(frame);
  await loaded;
  const page = frame.contentWindow;
  const printed = frame.contentDocument;
  if (page === null || printed === null) throw new Error('The print could not be prepared');
  printed.title = job.title;
  // Every inline picture decoded first, or the print shows empty boxes.
  await Promise.all([...printed.images].map((image) => image.decode().catch(() => undefined)));
  page.addEventListener('afterprint', () => frame.remove(), { once: true });
  page.focus();
  page.print();
}
