/**
 * A person from the shoulders up in front of a plain wall, as a camera would show one: hair, a
 * face with eyes, nose and mouth, a neck and a shirt, with some shading, drawn for 640 × 480 (the
 * caller scales the context for other sizes). Passed into pages as its source text, so it uses
 * nothing but its argument.
 */
export function paintPerson(context) {
  const width = 640;
  const height = 480;
  const wall = context.createLinearGradient(0, 0, width, height);
  wall.addColorStop(0, '#b8c4b0');
  wall.addColorStop(1, '#9aa79a');
  context.fillStyle = wall;
  context.fillRect(0, 0, width, height);
  const shirt = context.createLinearGradient(0, 330, 0, height);
  shirt.addColorStop(0, '#2f4f7f');
  shirt.addColorStop(1, '#1d3457');
  context.fillStyle = shirt;
  context.beginPath();
  context.moveTo(130, height);
  context.bezierCurveTo(140, 380, 220, 340, 320, 340);
  context.bezierCurveTo(420, 340, 500, 380, 510, height);
  context.closePath();
  context.fill();
  context.fillStyle = '#d9a07a';
  context.fillRect(290, 270, 60, 80);
  const skin = context.createRadialGradient(305, 190, 20, 320, 210, 110);
  skin.addColorStop(0, '#f2c29d');
  skin.addColorStop(1, '#c98d66');
  context.fillStyle = skin;
  context.beginPath();
  context.ellipse(320, 205, 78, 100, 0, 0, Math.PI * 2);
  context.fill();
  context.fillStyle = '#3a2a1e';
  context.beginPath();
  context.ellipse(320, 150, 86, 56, 0, Math.PI, Math.PI * 2);
  context.fill();
  context.fillStyle = '#ffffff';
  for (const x of [290, 350]) {
    context.beginPath();
    context.ellipse(x, 200, 13, 8, 0, 0, Math.PI * 2);
    context.fill();
  }
  context.fillStyle = '#3b2616';
  for (const x of [290, 350]) {
    context.beginPath();
    context.arc(x, 200, 6, 0, Math.PI * 2);
    context.fill();
  }
  context.strokeStyle = '#a86b4c';
  context.lineWidth = 4;
  context.beginPath();
  context.moveTo(320, 210);
  context.lineTo(312, 240);
  context.lineTo(324, 242);
  context.stroke();
  context.strokeStyle = '#9c4a48';
  context.lineWidth = 6;
  context.beginPath();
  context.arc(320, 255, 22, 0.15 * Math.PI, 0.85 * Math.PI);
  context.stroke();
}
